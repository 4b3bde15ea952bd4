#include "staging/staging_steps.h"

#include "staging/file_steps.h"

namespace {

bool StopNow(const std::function<bool()>& stopRequested) { return stopRequested && stopRequested(); }

FilePair Reversed(const FilePair& pair) { return {pair.destination, pair.source}; }

}  // namespace

bool ApplyStaging(const FileList& moves, const FileList& copies, StagingProgress& progress, FileOps& files,
                  const std::function<bool()>& stopRequested) {
  for (size_t i = 0; i < moves.size(); ++i) {
    if (StopNow(stopRequested) || !MoveFile(files, moves[i])) return false;
    progress.moves = static_cast<int>(i + 1);
  }
  for (size_t j = 0; j < copies.size(); ++j) {
    if (StopNow(stopRequested) || !CopyFile(files, copies[j])) return false;
    progress.copies = static_cast<int>(j + 1);
  }
  return true;
}

void RollBackStaging(const FileList& moves, const FileList& copies, StagingProgress& progress, FileOps& files) {
  while (progress.copies > 0) {
    if (!RemoveCopy(files, copies[progress.copies - 1].destination)) return;
    --progress.copies;
  }
  while (progress.moves > 0) {
    if (!MoveFile(files, Reversed(moves[progress.moves - 1]))) return;
    --progress.moves;
  }
}
