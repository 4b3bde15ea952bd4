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

// A program of the game's that still runs: one the game started, directly
// or through others.
struct RunningProgram {
  long long id = 0;
  std::string name;  // the file name of its program
};

struct ProcessOutcome {
  bool stopped = false;  // not started: a stop had been requested
  int startError = 0;    // the platform's error number when it could not be started, else 0
  int waitError = 0;     // started, but waiting for its end failed: how it ended is unknown
  int exitStatus = 0;    // how the program itself ended, once started and waited for
  // The programs it started that still ran when the player stopped waiting
  // for them.
  std::vector<RunningProgram> leftRunning;
};

// What the player is shown while programs the game started outlive it.
class LingeringWatch {
 public:
  virtual ~LingeringWatch() = default;
  // Called a few times a second for as long as the game's own process has
  // ended and `programs`, which it started, still run. Gives true when the
  // player asks to have the files put back now, without waiting for them.
  virtual bool PutBackNow(const std::vector<RunningProgram>& programs) = 0;
  // The wait for them is over, however it ended.
  virtual void WaitOver() = 0;
};

// Runs the program (never handed to a shell) in the launcher's environment
// and current directory, and waits until it and every program it started,
// directly or through others, have ended: a game's own launcher that starts
// the real game and exits does not end the session. The program starts with
// nothing blocked and with the signal dispositions the launcher itself
// started with: a signal ignored then stays ignored, every other one is at
// its default. While the program runs, SIGTERM and SIGHUP sent to the
// launcher are passed on to it and to every program it started, and SIGINT
// to those of them the terminal's Ctrl-C no longer reaches (outside the
// launcher's process group). Once the program itself has ended, `lingering`
// (may be null) is told of the programs it left running; a stop signal, or
// the player through `lingering`, ends the wait for them, and they go on
// running. On Windows the end of the user's session is passed on to every
// program of the game as the system passes it on, and the programs still
// running when the time the system gives them is nearly up are ended. Once
// `signals` has a stop request, the program is not started at all.
ProcessOutcome RunAndWait(const ProcessCommand& command, SessionSignals& signals, LingeringWatch* lingering);

// This process's id, as the system numbers processes.
long long OwnProcessId();

// The folder of the running program, ending in a separator; empty when the
// system does not say.
std::string OwnDirectory();

// The word that runs vantor-check from the player's shell, for the commands
// the launcher and the check print: "vantor-check" on Linux, where it is
// installed on the search path; on Windows, where it is not, the full path
// of vantor-check.exe beside the running program, quoted where needed.
std::string CheckProgramWord();
