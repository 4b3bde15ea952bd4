#pragma once

#include <functional>

// What RunStoppingAtSystemCall saw.
struct StoppedRun {
  bool traced = false;   // this process may trace its children here
  bool stopped = false;  // the child entered the system call and `meanwhile` ran
  int exitCode = -1;     // what `call` gave, or -1 when the child did not exit
};

// Runs `call` (giving 0 to 254) in a child process that this process traces
// and, the first time the child enters the system call `number` (SYS_...),
// runs `meanwhile` here before that system call goes on. This changes the disk
// at a chosen point inside a function that has no hook for it, every time at
// the same point.
StoppedRun RunStoppingAtSystemCall(long number, const std::function<int()>& call,
                                   const std::function<void()>& meanwhile);
