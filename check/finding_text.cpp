#include "check/finding_text.h"

std::string DescribeFinding(const StepNote& note) {
  switch (note.finding) {
    case StepFinding::sourceMissing:
      return "source missing";
    case StepFinding::destinationExists:
      return "destination already exists";
    case StepFinding::destinationDirectoryMissing:
      return "destination directory missing (" + note.detail + ")";
    case StepFinding::destinationsCollide:
      return "destination collides with " + note.detail;
    case StepFinding::fails:
      return "fails: " + note.detail;
    case StepFinding::acrossFileSystems:
      return "rename across file systems: a copy and a delete";
    case StepFinding::letterCaseCorrected:
      return "letter case corrected on disk (" + note.detail + ")";
    case StepFinding::outsideGameAndMod:
      return note.detail + " outside both the game and the mod directory";
  }
  return "";
}

std::string DescribeStep(StepMethod method, int index) {
  return std::string(method == StepMethod::move ? "move " : "copy ") + std::to_string(index + 1);
}

std::string FindingTitle(StepFinding finding) {
  switch (finding) {
    case StepFinding::destinationDirectoryMissing:
      return "destination directory missing";
    case StepFinding::destinationsCollide:
      return "destination collides with an earlier step";
    case StepFinding::fails:
      return "fails for another reason";
    case StepFinding::letterCaseCorrected:
      return "letter case corrected on disk";
    case StepFinding::outsideGameAndMod:
      return "path outside both the game and the mod directory";
    default:
      return DescribeFinding({finding, ""});
  }
}

std::string WarningTitle(ScriptWarningKind kind) {
  switch (kind) {
    case ScriptWarningKind::surroundingSpace:
      return "path texts with spaces or line breaks around them";
    case ScriptWarningKind::commentInPath:
      return "comments inside path elements";
    case ScriptWarningKind::driveOnLinux:
      return "drives, which are ordinary directory names on Linux";
    case ScriptWarningKind::undefinedVariable:
      return "references to undefined environment variables";
    case ScriptWarningKind::doctypeIgnored:
      return "a DOCTYPE, which the launcher ignores";
  }
  return "";
}

std::string ProblemTitle(ProblemKind kind, bool valid) {
  switch (kind) {
    case ProblemKind::unreadable:
      return "no script to read";
    case ProblemKind::syntax:
      return valid ? "not well-formed XML, which the launcher's parser repairs without a word" : "not well-formed XML";
    case ProblemKind::warning:
      return "XML parser warnings";
    case ProblemKind::structure:
      return "not matching the launcher's structure";
  }
  return "";
}

std::string DescribeWarning(const ScriptWarning& warning) {
  const std::string text = ShownText(warning.path.text);
  switch (warning.kind) {
    case ScriptWarningKind::surroundingSpace:
      return text + " has " + warning.detail + " around it, which the launcher takes as part of the path";
    case ScriptWarningKind::commentInPath:
      return "a comment inside the element: the launcher takes only its first piece, " + text;
    case ScriptWarningKind::driveOnLinux:
      return "'" + warning.detail + "' is a drive on Windows but an ordinary directory name on Linux, so " + text +
             " is a relative path";
    case ScriptWarningKind::undefinedVariable:
      return "the environment variable " + warning.detail + " is not defined: its reference stays in " + text +
             " as written";
    case ScriptWarningKind::doctypeIgnored:
      return "the DOCTYPE is ignored: the launcher checks the script against its own structure and does not expand "
             "the entities it declares";
  }
  return "";
}

std::string OnOneLine(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    if (c == '\n')
      shown += "<LF>";
    else if (c == '\r')
      shown += "<CR>";
    else if (c == '\t')
      shown += "<TAB>";
    else
      shown += c;
  }
  return shown;
}

std::string ShownText(const std::string& text) { return "'" + OnOneLine(text) + "'"; }

std::string ModeState(const ModeReport& mode) {
  if (mode.executable) return "can be started";
  if (!mode.note.empty()) return "cannot be started" + mode.note;
  return mode.exists ? "cannot be executed" : "missing";
}
