#pragma once

#include "platform/file_ops.h"
#include "staging/session_plan.h"
#include "staging/staging_watch.h"

// How many leading entries of each list have been put in place, and a move
// across file systems that stopped halfway (its copy made, its source still
// there, and the copy not removed again), whose copy the undo removes first;
// -1 for none.
struct StagingProgress {
  int moves = 0;
  int copies = 0;
  int cutShortMove = -1;

  bool Nothing() const { return moves == 0 && copies == 0 && cutShortMove < 0; }
};

// Performs every move, then every copy, in list order, each with its on-disk
// names, stopping at the first failure (a step the plan refuses fails as the
// letter-case layer failed it), or before the next step once `watch` (which
// may be null) asks to stop. Gives true only when every step succeeded.
bool ApplyStaging(const SessionPlan& plan, StagingProgress& progress, FileOps& files, StagingWatch* watch);

// Undoes the completed steps, newest first: the copy of a move cut short is
// removed, copies are removed (one that is gone already counts as removed),
// then moved files go back under the very names they were taken from. The first undo step that fails stops every
// further one; `progress` then says what is still in place. Gives true when
// everything was undone.
bool RollBackStaging(const SessionPlan& plan, StagingProgress& progress, FileOps& files, StagingWatch* watch = nullptr);
