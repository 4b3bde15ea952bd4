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

bool CheckReport::Ok() const {
  if (!valid || !modeDefined || !restore.ok || sessionRunning) return false;
  const bool canStart =
      std::any_of(modes.begin(), modes.end(), [](const ModeReport& mode) { return mode.selected && mode.executable; });
  return canStart &&
         std::all_of(steps.begin(), steps.end(), [](const StepReport& step) { return step.WouldSucceed(); });
}
