#include "app/session_outcome.h"

#include <string>

#include "report/counted.h"
#include "report/restore_command.h"

namespace {

// The copy a move across file systems left beside its source counts among
// the copied files: it is one.
std::string StepsInPlace(const StagingProgress& left) {
  const int copies = left.copies + (left.cutShortMove >= 0 ? 1 : 0);
  if (left.moves == 0) return Counted(copies, "copied file", "copied files");
  if (copies == 0) return Counted(left.moves, "moved file", "moved files");
  return Counted(left.moves, "moved file", "moved files") + " and " + Counted(copies, "copied file", "copied files");
}

int Count(const StagingProgress& left) { return left.moves + left.copies + (left.cutShortMove >= 0 ? 1 : 0); }

}  // namespace

std::string SessionOutcomeText(const SessionEnd& end) {
  const std::string where = end.startDirectory.empty() ? "" : " in the folder '" + end.startDirectory + "'";
  const std::string cancelled = end.cancelled ? "You cancelled the session: " : "";
  if (end.left.Nothing()) {
    if (end.gameRan) return "The game ran, and its files are now as they were before the session.";
    return end.cancelled ? cancelled + "the game was not started, and its files are as they were before."
                         : "The game was not started, and its files are as they were before.";
  }
  return cancelled + (end.cancelled ? "the undo stopped: " : "The undo stopped: ") + StepsInPlace(end.left) +
         " of this session " + (Count(end.left) == 1 ? "is" : "are") +
         " still in place, so the game is still modded. Mend the cause named above, then run this" + where + ":\n" +
         RestoreCommand(end.checkProgram, end.scriptPath);
}
