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

bool Take(FileOps& files, StepMethod method, const SessionStep& step, bool& copyLeft) {
  if (step.refusal != 0) return ReportStepFailure(step.refusal, step.named);
  return method == StepMethod::move ? MoveFile(files, step.onDisk, step.named, &copyLeft)
                                    : CopyFile(files, step.onDisk, step.named);
}

}  // namespace

bool ApplyStaging(const SessionPlan& plan, StagingProgress& progress, FileOps& files, StagingWatch* watch) {
  const size_t total = plan.moves.size() + plan.copies.size();
  for (size_t i = 0; i < plan.moves.size(); ++i) {
    const SessionStep& move = plan.moves[i];
    bool copyLeft = false;
    if (!GoOn(watch, {StepKind::move, move.named, i, total, &move}, true)) return false;
    if (!Take(files, StepMethod::move, move, copyLeft)) {
      if (copyLeft) progress.cutShortMove = static_cast<int>(i);
      return false;
    }
    progress.moves = static_cast<int>(i + 1);
  }
  for (size_t j = 0; j < plan.copies.size(); ++j) {
    const SessionStep& copy = plan.copies[j];
    const size_t done = plan.moves.size() + j;
    bool unused = false;
    if (!GoOn(watch, {StepKind::copy, copy.named, done, total, &copy}, true) ||
        !Take(files, StepMethod::copy, copy, unused))
      return false;
    progress.copies = static_cast<int>(j + 1);
  }
  return true;
}

bool RollBackStaging(const SessionPlan& plan, StagingProgress& progress, FileOps& files, StagingWatch* watch) {
  const size_t total = static_cast<size_t>(progress.moves + progress.copies + (progress.cutShortMove >= 0));
  size_t done = 0;
  if (progress.cutShortMove >= 0) {
    const SessionStep& cut = plan.moves[static_cast<size_t>(progress.cutShortMove)];
    GoOn(watch, {StepKind::removeCopy, cut.named, done++, total, &cut}, false);
    if (!RemoveFile(files, cut.onDisk.destination, cut.named.destination)) return false;
    progress.cutShortMove = -1;
  }
  while (progress.copies > 0) {
    const SessionStep& copy = plan.copies[progress.copies - 1];
    GoOn(watch, {StepKind::removeCopy, copy.named, done++, total, &copy}, false);
    if (!RemoveCopy(files, copy.onDisk.destination, copy.named.destination)) return false;
    --progress.copies;
  }
  while (progress.moves > 0) {
    const SessionStep& move = plan.moves[progress.moves - 1];
    const FilePair named = Reversed(move.named);
    GoOn(watch, {StepKind::moveBack, named, done++, total, &move}, false);
    if (!MoveFile(files, Reversed(move.onDisk), named)) return false;
    --progress.moves;
  }
  return true;
}
