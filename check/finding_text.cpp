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

namespace {

std::string KindName(FileIdentity::Kind kind) {
  switch (kind) {
    case FileIdentity::Kind::directory:
      return "folder";
    case FileIdentity::Kind::link:
      return "link";
    case FileIdentity::Kind::file:
      return "file";
    default:
      return "entry";
  }
}

std::string Expected(const Occupant& occupant) {
  const std::string kind = KindName(occupant.identity.kind);
  switch (occupant.kind) {
    case Occupant::Kind::absent:
      return "nothing";
    case Occupant::Kind::entry:
      return "the " + kind + " that stood at '" + OnOneLine(occupant.origin) + "' before the session";
    case Occupant::Kind::movedCopy:
      return "a copy of the " + kind + " that stood at '" + OnOneLine(occupant.origin) + "' before the session";
    case Occupant::Kind::sessionCopy:
      return "the session's copy, or nothing";
    case Occupant::Kind::unknown:
      break;
  }
  return "anything";
}

std::string Found(const FileIdentity& identity) {
  if (!identity.Exists()) return "nothing is there";
  return "another " + KindName(identity.kind) + " is there";
}

// How the session ended with steps in place: its own undo stopped at a step
// that failed, or it was cut short.
std::string InPlace(const SessionReport& session) {
  const SessionStanding& standing = session.standing;
  std::string text = std::string(session.undoStopped ? "ended when its undo stopped at a step that failed, with "
                                                     : "cut short with ") +
                     std::to_string(standing.inPlace.moves) + (standing.inPlace.moves == 1 ? " move" : " moves") +
                     " and " + std::to_string(standing.inPlace.copies) +
                     (standing.inPlace.copies == 1 ? " copy" : " copies") + " in place";
  if (standing.inPlace.cutShortMove >= 0)
    text +=
        ", and " + DescribeStep(StepMethod::move, standing.inPlace.cutShortMove) + " halfway between two file systems";
  return text + (standing.inTheUndo && !session.undoStopped ? ", in its undo" : "");
}

}  // namespace

std::string ShownTime(const std::string& started) {
  if (started.size() < 15 || started[8] != 'T') return started;
  return started.substr(0, 4) + "-" + started.substr(4, 2) + "-" + started.substr(6, 2) + " " + started.substr(9, 2) +
         ":" + started.substr(11, 2) + ":" + started.substr(13, 2) + " UTC";
}

std::string DescribeMisplaced(const Misplaced& misplaced) {
  return "'" + OnOneLine(misplaced.path) + "': the session leaves " + Expected(misplaced.expected) + " there, but " +
         Found(misplaced.found);
}

std::string DescribeSession(const SessionReport& session) {
  if (!session.readable) return "its record '" + OnOneLine(session.record) + "' cannot be read: " + session.problem;
  const std::string which = "the session of " + OnOneLine(session.script) + " started " + ShownTime(session.started);
  if (session.restored) return which + " is put back";
  if (session.forgotten) return which + " is forgotten: its record is gone, and no other file was touched";
  if (session.running) return which + " is running now (its launcher or its game): nothing is restored";
  if (!session.judged) return which + " waits until the newer one is put back";
  switch (session.standing.state) {
    case SessionStanding::State::untouched:
      return which + " was cut short before any step was in place: there is nothing to put back";
    case SessionStanding::State::inPlace:
      return which + " " + (session.undoStopped ? "" : "was ") + InPlace(session);
    case SessionStanding::State::unrecognised:
      break;
  }
  return which + " was cut short, but its files are not where any moment of it leaves them: nothing is touched";
}
