#pragma once

#include <string>
#include <vector>

#include "platform/session_signals.h"

struct ProcessOutcome {
  bool stopped = false;  // not started: a stop had been requested
  int startError = 0;  // errno when the program could not be started, else 0
  int exitStatus = 0;  // the raw wait status once it ended
};

// Runs `executable` (an absolute path, never looked up on PATH and never
// handed to a shell) with `arguments` after argv[0], in the launcher's
// environment and current directory, and waits until it ends. The program
// starts with nothing blocked and with the signal dispositions the launcher
// itself started with: a signal ignored then stays ignored, every other one
// is at its default. While it runs,
// SIGTERM and SIGHUP sent to the launcher are passed on to it. Once `signals`
// has a stop request, the program is not started at all.
ProcessOutcome RunAndWait(const std::string& executable, const std::vector<std::string>& arguments,
                          SessionSignals& signals);
