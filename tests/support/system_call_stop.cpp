#include "tests/support/system_call_stop.h"

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

constexpr int kCannotBeTraced = 255;

bool EntersSystemCall(pid_t child, long number) {
  __ptrace_syscall_info info{};
  return ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) > 0 && info.op == PTRACE_SYSCALL_INFO_ENTRY &&
         info.entry.nr == static_cast<__uint64_t>(number);
}

// Lets the stopped child run from one system call stop to the next: true once
// it enters `number`, false once it stops for good, with `status` saying how.
bool RunUntilSystemCall(pid_t child, long number, int& status) {
  int signal = 0;
  while (ptrace(PTRACE_SYSCALL, child, nullptr, signal) == 0 && waitpid(child, &status, 0) == child &&
         WIFSTOPPED(status)) {
    const bool atSystemCall = WSTOPSIG(status) == (SIGTRAP | 0x80);
    if (atSystemCall && EntersSystemCall(child, number)) return true;
    signal = atSystemCall ? 0 : WSTOPSIG(status);  // a signal of its own goes on to it
  }
  return false;
}

}  // namespace

StoppedRun RunStoppingAtSystemCall(long number, const std::function<int()>& call,
                                   const std::function<void()>& meanwhile) {
  StoppedRun run;
  const pid_t child = fork();
  if (child < 0) return run;
  if (child == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kCannotBeTraced);
    raise(SIGSTOP);
    _exit(call());  // no exit handlers: they belong to the test process
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return run;
  run.traced = WIFSTOPPED(status);
  if (!run.traced) return run;
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  if (RunUntilSystemCall(child, number, status)) {
    meanwhile();
    run.stopped = true;
    ptrace(PTRACE_DETACH, child, nullptr, nullptr);
    waitpid(child, &status, 0);
  }
  if (WIFSTOPPED(status)) {  // tracing failed half-way
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}
