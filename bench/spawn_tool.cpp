// Runs a command and records what it cost:
//   vantor_bench_spawn REPORT COMMAND [ARG...]
// writes "<wall seconds> <CPU seconds> <peak RSS in KiB> <exit status>" to the
// file REPORT; the CPU time is user plus system time.
// The kernel counts the memory of the process that forks and execs into the
// child's peak, so a benchmark started from a large interpreter would see the
// interpreter's size in every command; this small program stands in between.
// Exits 0 once the report is written, whatever the command returned.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

// The command's exit status, or 128 + the signal that ended it.
int ExitStatus(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus); }

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s REPORT COMMAND [ARG...]\n", argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int waitStatus = 0;
  struct rusage usage {};
  if (wait4(child, &waitStatus, 0, &usage) != child) return 1;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  FILE* report = std::fopen(argv[1], "w");
  if (report == nullptr) return 1;
  const double cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  std::fprintf(report, "%.9f %.6f %ld %d\n", elapsed.count(), cpu, usage.ru_maxrss, ExitStatus(waitStatus));
  return std::fclose(report) == 0 ? 0 : 1;
}
