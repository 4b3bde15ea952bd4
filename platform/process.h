#pragma once

#include <string>
#include <vector>

#include "platform/session_signals.h"

// A program to start, in the two forms platforms take: an argument vector
// (the executable, then `arguments`) or one command-line string. Each
// platform reads the form it needs.
struct ProcessCommand {
  std::string executable;  // an absolute path
  std::vector<std::string> arguments;
  std::string commandLine;  // begins with the executable, quoted as needed
};

struct ProcessOutcome {
  bool stopped = false;  // not started: a stop had been requested
  int startError = 0;    // the platform's error number when it could not be started, else 0
  int waitError = 0;     // started, but waiting for its end failed: how it ended is unknown
  int exitStatus = 0;    // how it ended, once started and waited for
};

// Runs the program (never looked up on a search path and never handed to a
// shell) in the launcher's environment and current directory, and waits until
// it ends. The program starts with nothing blocked and with the signal
// dispositions the launcher itself started with: a signal ignored then stays
// ignored, every other one is at its default. While it runs, SIGTERM and
// SIGHUP sent to the launcher are passed on to it. On Windows the end of the
// user's session is passed on as the system passes it on, and a program
// still running when the time the system gives it is nearly up is ended.
// Once `signals` has a stop request, the program is not started at all.
ProcessOutcome RunAndWait(const ProcessCommand& command, SessionSignals& signals);

// This process's id, as the system numbers processes.
long long OwnProcessId();
