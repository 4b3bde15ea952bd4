#include <windows.h>

#include "platform/process.h"
#include "platform/session_wait_windows.h"
#include "platform/wide_text_windows.h"

namespace {

// Gives 0 with the exit code in `exitStatus`, or the error of a failed wait.
int WaitForExit(HANDLE process, int& exitStatus) {
  for (bool ended = false; !ended;)
    if (const int error = WaitForObjectOrStop(process, ended)) return error;
  DWORD code = 0;
  if (!GetExitCodeProcess(process, &code)) return static_cast<int>(GetLastError());
  exitStatus = static_cast<int>(code);
  return 0;
}

}  // namespace

// The command line is the one string: its first token names the program,
// which CreateProcessW takes as a full path, never from a search path.
// CREATE_DEFAULT_ERROR_MODE: the game gets the system's error boxes back,
// whatever the launcher turned off for itself.
ProcessOutcome RunAndWait(const ProcessCommand& command, SessionSignals& signals) {
  ProcessOutcome outcome;
  std::wstring commandLine = WideFromUtf8(command.commandLine);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  outcome.stopped = !signals.RunUnlessStopped([&] {
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr,
                        nullptr, &startup, &process))
      outcome.startError = static_cast<int>(GetLastError());
  });
  if (outcome.stopped || outcome.startError != 0) return outcome;
  CloseHandle(process.hThread);
  outcome.waitError = WaitForExit(process.hProcess, outcome.exitStatus);
  CloseHandle(process.hProcess);
  return outcome;
}
