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
