#pragma once

#include <string>
#include <vector>

#include "script/disk_names.h"
#include "staging/file_pair.h"

enum class StepMethod { move, copy };

// The state the plan's files are in, judged from the plan and the disk alone.
enum class LeftoverState {
  clean,         // no step is done: nothing to restore
  leftovers,     // the done steps form a prefix of the apply order
  unrecognised,  // the files are not as a killed session leaves them
  ambiguous,     // a killed session explains them, but so does another history: nothing is touched
};

struct LeftoverStep {
  StepMethod method;
  int index = 0;
  bool done = false;
  std::string note;  // why a step that is not done still looks touched
};

struct LeftoverReport {
  LeftoverState state = LeftoverState::clean;
  std::string ambiguity;  // for `ambiguous`: the other history, in words
  int movesDone = 0;      // meaningful for `leftovers`
  int copiesDone = 0;
  // A move across file systems cut short between publishing its copy and
  // deleting its source (or its undo, the other way): both files hold the
  // same bytes, and removing the destination undoes it. The move after the
  // done ones, or -1.
  int cutShortMove = -1;
  // The temporary files of copies cut short, in the directories the plan
  // writes to: never anybody's but a killed session's.
  std::vector<std::string> temporaries;
  std::vector<LeftoverStep> steps;  // in apply order
};

// Recognises what a killed session left behind, from the plan and the disk
// alone. Steps are judged newest first, as the roll-back would undo them: a
// copy is done when its destination holds exactly its source's bytes; with
// the done copies set aside, a move is done when its source is missing and its
// destination exists, each done move being put back before the older ones are
// judged; a copy that is gone counts as removed when a later one is done. A
// move whose two files hold the same bytes on two file systems was cut short.
// Only done steps that form a prefix of the apply order (the first k moves,
// then, once every move is done, the first j copies) count as leftovers, with
// at most the move after them cut short. A state where some step's files were
// touched otherwise is not recognised; copies alone prove no session, and are
// ambiguous. Reads the disk, changes nothing.
// Names are found as the launcher's letter-case layer finds them, with `names`.
LeftoverReport JudgeLeftovers(const FileList& moves, const FileList& copies, DiskNameCache& names);
