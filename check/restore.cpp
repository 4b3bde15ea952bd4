#include "check/restore.h"

#include "check/leftovers.h"
#include "platform/system_error.h"
#include "staging/file_steps.h"

namespace {

std::string Joined(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& message : messages) text += (text.empty() ? "" : "; ") + message;
  return text;
}

RestoreAction RemoveCopy(const FilePair& copy, FileOps& files) {
  RestoreAction action{"remove", copy.destination, "", false, ""};
  if (!SameContent(copy.source, copy.destination)) {
    action.message = "it no longer holds the bytes of '" + copy.source + "'";
    return action;
  }
  const int error = files.Remove(copy.destination);
  action.ok = error == 0;
  if (!action.ok) action.message = "Failed to remove the file '" + copy.destination + "'" + SystemErrorSuffix(error);
  return action;
}

RestoreAction MoveBack(const FilePair& move, FileOps& files, CollectedLog& log) {
  RestoreAction action{"move back", move.destination, move.source, false, ""};
  log.Take();
  action.ok = MoveFile(files, {move.destination, move.source});
  if (!action.ok) action.message = Joined(log.Take());
  return action;
}

}  // namespace

RestoreReport RestoreLeftovers(const FileList& moves, const FileList& copies, const LeftoverReport& judged,
                               FileOps& files, CollectedLog& log) {
  RestoreReport report;
  if (judged.state != LeftoverState::leftovers) return report;
  report.attempted = true;
  for (int j = judged.copiesDone; j-- > 0 && report.ok;) {
    report.actions.push_back(RemoveCopy(copies[j], files));
    report.ok = report.actions.back().ok;
  }
  for (int i = judged.movesDone; i-- > 0 && report.ok;) {
    report.actions.push_back(MoveBack(moves[i], files, log));
    report.ok = report.actions.back().ok;
  }
  return report;
}
