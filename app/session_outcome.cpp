#include "app/session_outcome.h"

#include <string>

#include "report/counted.h"
#include "report/restore_command.h"

namespace {

std::string StepsInPlace(const StagingProgress& left) {
  if (left.moves == 0) return Counted(left.copies, "copied file", "copied files");
  if (left.copies == 0) return Counted(left.moves, "moved file", "moved files");
  return Counted(left.moves, "moved file", "moved files") + " and " +
         Counted(left.copies, "copied file", "copied files");
}

}  // namespace

std::string SessionOutcomeText(const SessionEnd& end) {
  const std::string where = end.startDirectory.empty() ? "" : " in the folder '" + end.startDirectory + "'";
  if (end.left.Nothing())
    return end.gameRan ? "The game ran, and its files are now as they were before the session."
                       : "The game was not started, and its files are as they were before.";
  return "The undo stopped: " + StepsInPlace(end.left) + " of this session " +
         (end.left.moves + end.left.copies == 1 ? "is" : "are") +
         " still in place, so the game is still modded. Mend the cause named above, then run this" + where + ":\n" +
         RestoreCommand(end.scriptPath);
}
