#include "check/check_report.h"

#include <algorithm>

bool Blocks(StepFinding finding) {
  switch (finding) {
    case StepFinding::sourceMissing:
    case StepFinding::destinationExists:
    case StepFinding::destinationDirectoryMissing:
    case StepFinding::destinationsCollide:
    case StepFinding::fails:
      return true;
    default:
      return false;
  }
}

const char* FindingName(StepFinding finding) {
  switch (finding) {
    case StepFinding::sourceMissing:
      return "source-missing";
    case StepFinding::destinationExists:
      return "destination-exists";
    case StepFinding::destinationDirectoryMissing:
      return "destination-directory-missing";
    case StepFinding::destinationsCollide:
      return "destinations-collide";
    case StepFinding::fails:
      return "fails";
    case StepFinding::acrossFileSystems:
      return "across-file-systems";
    case StepFinding::letterCaseCorrected:
      return "letter-case-corrected";
    case StepFinding::outsideGameAndMod:
      return "outside-game-and-mod";
  }
  return "unknown";
}

bool StepReport::WouldSucceed() const {
  return std::none_of(notes.begin(), notes.end(), [](const StepNote& note) { return Blocks(note.finding); });
}

const char* WarningName(ScriptWarningKind kind) {
  switch (kind) {
    case ScriptWarningKind::surroundingSpace:
      return "surrounding-space";
    case ScriptWarningKind::commentInPath:
      return "comment-in-path";
    case ScriptWarningKind::driveOnLinux:
      return "drive-on-linux";
    case ScriptWarningKind::undefinedVariable:
      return "undefined-variable";
    case ScriptWarningKind::doctypeIgnored:
      return "doctype-ignored";
  }
  return "unknown";
}

const char* ProblemKindName(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::unreadable:
      return "unreadable";
    case ProblemKind::syntax:
      return "not-well-formed";
    case ProblemKind::warning:
      return "parser-warning";
    case ProblemKind::structure:
      return "structure";
  }
  return "unknown";
}

int CheckReport::RepairedErrors() const {
  if (!valid) return 0;
  return static_cast<int>(std::count_if(problems.begin(), problems.end(), [](const ScriptProblem& problem) {
    return problem.kind == ProblemKind::syntax;
  }));
}

std::vector<PathText> CheckReport::TextsOnLine(int line) const {
  std::vector<PathText> texts;
  for (const PathText& text : pathTexts)
    if (line > 0 && text.line <= line && line <= text.lastLine) texts.push_back(text);
  return texts;
}

size_t CheckReport::UnfinishedSessions() const {
  return static_cast<size_t>(std::count_if(sessions.begin(), sessions.end(), [](const SessionReport& session) {
    return !session.restored && !session.forgotten;
  }));
}

bool CheckReport::Ok() const {
  if (!valid || RepairedErrors() > 0 || !modeDefined || !restore.ok || sessionRunning || UnfinishedSessions() > 0)
    return false;
  const bool canStart =
      std::any_of(modes.begin(), modes.end(), [](const ModeReport& mode) { return mode.selected && mode.executable; });
  return canStart &&
         std::all_of(steps.begin(), steps.end(), [](const StepReport& step) { return step.WouldSucceed(); });
}
