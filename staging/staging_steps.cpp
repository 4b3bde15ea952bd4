#include "staging/staging_steps.h"

#include "staging/file_steps.h"

namespace {

FilePair Reversed(const FilePair& pair) { return {pair.destination, pair.source}; }

// Tells `watch` of the step; gives false when applying is to stop before it.
bool GoOn(StagingWatch* watch, const StepStart& step, bool applying) {
  if (!watch) return true;
  watch->BeforeStep(step);
  return !applying || !watch->StopRequested();
}

}  // namespace

bool ApplyStaging(const FileList& moves, const FileList& copies, StagingProgress& progress, FileOps& files,
                  StagingWatch* watch) {
  const size_t total = moves.size() + copies.size();
  for (size_t i = 0; i < moves.size(); ++i) {
    if (!GoOn(watch, {StepKind::move, moves[i], i, total}, true) || !MoveFile(files, moves[i])) return false;
    progress.moves = static_cast<int>(i + 1);
  }
  for (size_t j = 0; j < copies.size(); ++j) {
    const size_t done = moves.size() + j;
    if (!GoOn(watch, {StepKind::copy, copies[j], done, total}, true) || !CopyFile(files, copies[j])) return false;
    progress.copies = static_cast<int>(j + 1);
  }
  return true;
}

bool RollBackStaging(const FileList& moves, const FileList& copies, StagingProgress& progress, FileOps& files,
                     StagingWatch* watch) {
  const size_t total = static_cast<size_t>(progress.moves + progress.copies);
  size_t done = 0;
  while (progress.copies > 0) {
    const FilePair& copy = copies[progress.copies - 1];
    GoOn(watch, {StepKind::removeCopy, copy, done++, total}, false);
    if (!RemoveCopy(files, copy.destination)) return false;
    --progress.copies;
  }
  while (progress.moves > 0) {
    const FilePair back = Reversed(moves[progress.moves - 1]);
    GoOn(watch, {StepKind::moveBack, back, done++, total}, false);
    if (!MoveFile(files, back)) return false;
    --progress.moves;
  }
  return true;
}
