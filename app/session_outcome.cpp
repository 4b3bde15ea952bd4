#include "app/session_outcome.h"

#include <string>

#include "report/restore_command.h"
#include "report/translation.h"

namespace {

std::string MovedFiles(int count) {
  return TranslatedPlural("%s moved file", "%s moved files", count, {std::to_string(count)});
}

std::string CopiedFiles(int count) {
  return TranslatedPlural("%s copied file", "%s copied files", count, {std::to_string(count)});
}

// The copy a move across file systems left beside its source counts among
// the copied files: it is one.
std::string StepsInPlace(const StagingProgress& left) {
  const int copies = left.copies + (left.cutShortMove >= 0 ? 1 : 0);
  if (left.moves == 0) return CopiedFiles(copies);
  if (copies == 0) return MovedFiles(left.moves);
  return Translated("%s and %s", {MovedFiles(left.moves), CopiedFiles(copies)});
}

int Count(const StagingProgress& left) { return left.moves + left.copies + (left.cutShortMove >= 0 ? 1 : 0); }

// What a stopped undo left, and what to do about it.
std::string UndoStoppedText(const SessionEnd& end) {
  const std::string steps = StepsInPlace(end.left);
  const unsigned long count = Count(end.left);
  const std::string stopped = end.cancelled
                                  ? TranslatedPlural(
                                        "You cancelled the session: the undo stopped: %s of this session is still in "
                                        "place, so the game is still modded.",
                                        "You cancelled the session: the undo stopped: %s of this session are still "
                                        "in place, so the game is still modded.",
                                        count, {steps})
                                  : TranslatedPlural(
                                        "The undo stopped: %s of this session is still in place, so the game is still "
                                        "modded.",
                                        "The undo stopped: %s of this session are still in place, so the game is "
                                        "still modded.",
                                        count, {steps});
  const std::string restore = RestoreCommand(end.checkProgram, end.scriptPath);
  if (end.startDirectory.empty())
    return stopped + Translated(" Mend the cause named above, then run this:\n%s", {restore});
  return stopped + Translated(" Mend the cause named above, then run this in the folder '%s':\n%s",
                              {end.startDirectory, restore});
}

}  // namespace

std::string SessionOutcomeText(const SessionEnd& end) {
  if (!end.left.Nothing()) return UndoStoppedText(end);
  if (end.gameRan) return Translated("The game ran, and its files are now as they were before the session.");
  return end.cancelled
             ? Translated("You cancelled the session: the game was not started, and its files are as they were before.")
             : Translated("The game was not started, and its files are as they were before.");
}
