#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "platform/game_processes_linux.h"
#include "platform/process.h"

extern char** environ;

namespace {

// The signals that were ignored when the launcher started (SIGHUP under nohup,
// say), read before main, so before the toolkit or the launcher itself could
// change a disposition.
sigset_t ReadIgnoredSignals() {
  sigset_t ignored;
  sigemptyset(&ignored);
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    struct sigaction action;
    // The C library's internal signals cannot be read and are never ignored.
    if (sigaction(signalNumber, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
      sigaddset(&ignored, signalNumber);
  }
  return ignored;
}

const sigset_t kIgnoredAtStart = ReadIgnoredSignals();

// The program inherits the dispositions the launcher inherited: what was
// ignored then stays ignored, as the player asked; every other signal starts at
// its default, whatever the launcher, the toolkit or its libraries have made of
// it since. Nothing is blocked. Gives 0 or the error of the step that failed.
int SetInheritedSignalState(posix_spawnattr_t& attributes) {
  sigset_t reset, none;
  // Every bit, not sigfillset: that one leaves out the C library's internal
  // signals, which posix_spawn then hands to the program ignored.
  std::memset(&reset, 0xff, sizeof reset);
  sigdelset(&reset, SIGKILL);
  sigdelset(&reset, SIGSTOP);
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
    if (sigismember(&kIgnoredAtStart, signalNumber) == 1) sigdelset(&reset, signalNumber);
  sigemptyset(&none);
  if (const int error = posix_spawnattr_setsigdefault(&attributes, &reset)) return error;
  if (const int error = posix_spawnattr_setsigmask(&attributes, &none)) return error;
  return posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

// posix_spawn's attributes, released on every path once made.
class SpawnAttributes {
 public:
  SpawnAttributes() : m_initError(posix_spawnattr_init(&m_attributes)) {}
  ~SpawnAttributes() {
    if (m_initError == 0) posix_spawnattr_destroy(&m_attributes);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  // 0, or why the attributes could not be made or set up.
  int Prepare() { return m_initError != 0 ? m_initError : SetInheritedSignalState(m_attributes); }
  const posix_spawnattr_t* Get() const { return &m_attributes; }

 private:
  posix_spawnattr_t m_attributes;
  int m_initError;
};

// Gives 0 with the wait status in `status`, or the errno of a failed wait.
// Each stop signal to be passed on reaches every program of the game; SIGINT
// only those the terminal's Ctrl-C does not reach itself.
int WaitForExit(pid_t child, SessionSignals& signals, int& status) {
  for (;;) {
    pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) return 0;
    if (ended < 0 && errno != EINTR) return errno;
    for (int forwarded = signals.TakeSignalToForward(); forwarded != 0; forwarded = signals.TakeSignalToForward())
      SignalDescendants(forwarded, forwarded == SIGINT);
    signals.WaitForSignal();
  }
}

// How often the programs the game left running are looked at.
const int kLingeringLookMilliseconds = 100;

// Once the game's own process has ended: waits until the programs it
// started have ended too, or a stop signal, or the player, ends the wait.
void WaitForTheRest(SessionSignals& signals, LingeringWatch* lingering, ProcessOutcome& outcome) {
  const unsigned stopsBefore = signals.StopsRequested();
  bool told = false;
  while (ReapEndedChildren()) {
    const std::vector<RunningProgram> programs = DescendantsRunning();
    if (!programs.empty()) {
      told = lingering != nullptr;
      if (signals.StopsRequested() != stopsBefore || (lingering && lingering->PutBackNow(programs))) {
        outcome.leftRunning = programs;
        break;
      }
    }
    signals.WaitForSignal(kLingeringLookMilliseconds);
  }
  // What the game's processes were sent while it ran is not for after it.
  while (signals.TakeSignalToForward() != 0) {
  }
  if (told) lingering->WaitOver();
}

}  // namespace

ProcessOutcome RunAndWait(const ProcessCommand& command, SessionSignals& signals, LingeringWatch* lingering) {
  const std::string& executable = command.executable;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(executable.c_str()));
  for (const std::string& argument : command.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  ProcessOutcome outcome;
  SpawnAttributes attributes;
  outcome.startError = attributes.Prepare();
  if (outcome.startError != 0) return outcome;
  // Every kernel since 3.4 can; without it, a program the game leaves behind
  // goes to init, and the session ends with the game's own process.
  AdoptOrphanedDescendants();
  pid_t child = 0;
  // posix_spawn (not posix_spawnp): no PATH search, and a file that is neither
  // a binary nor a #! script fails with ENOEXEC instead of going to /bin/sh.
  outcome.stopped = !signals.RunUnlessStopped([&] {
    outcome.startError = posix_spawn(&child, executable.c_str(), nullptr, attributes.Get(), argv.data(), environ);
  });
  if (outcome.stopped || outcome.startError != 0) return outcome;
  outcome.waitError = WaitForExit(child, signals, outcome.exitStatus);
  if (outcome.waitError == 0) WaitForTheRest(signals, lingering, outcome);
  return outcome;
}

long long OwnProcessId() { return getpid(); }

std::string OwnDirectory() {
  std::string path(PATH_MAX, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return "";
  path.resize(static_cast<size_t>(length));
  return path.substr(0, path.find_last_of('/') + 1);
}

std::string CheckProgramWord() { return "vantor-check"; }
