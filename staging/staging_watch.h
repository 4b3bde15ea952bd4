#pragma once

#include <cstddef>
#include <string>

#include "staging/file_pair.h"

struct SessionStep;

// The four kinds of step a session takes on the disk.
enum class StepKind { move, copy, removeCopy, moveBack };

// The step about to be taken, and how far its pass (applying, or undoing) has
// come.
struct StepStart {
  StepKind kind;
  const FilePair& pair;               // as the step uses it: a move back goes from `source` to `destination` too
  size_t done;                        // steps of this pass already complete
  size_t total;                       // steps of this pass in all
  const SessionStep* step = nullptr;  // the session's step it takes or undoes, where there is one
};

// A file the session's planning has looked up on the disk, before anything
// is touched, and how far planning has come. Each file of the script is
// looked at twice: once for its names, once for what the session does to it.
struct PlanningLook {
  const std::string& path;
  size_t done;   // looks complete, this one included
  size_t total;  // looks in all
};

// Follows the session's planning, and staging and its undo step by step, for feedback on long work, and
// may ask that applying stop. The undo is never stopped: it always puts back
// what it can.
class StagingWatch {
 public:
  virtual ~StagingWatch() = default;

  // Called before every step of either pass.
  virtual void BeforeStep(const StepStart& step) = 0;

  // Asked before every step while applying, right after BeforeStep: true
  // ends applying before that step. Asked while planning as well: true ends
  // planning, and nothing is applied.
  virtual bool StopRequested() = 0;

  // Called after each look while the session is planned, which can take a
  // while on a slow disk.
  virtual void AfterLook(const PlanningLook&) {}
};
