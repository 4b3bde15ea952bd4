#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/session_signals.h"

namespace {

const int kHandledSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD};
constexpr int kHandledCount = sizeof kHandledSignals / sizeof kHandledSignals[0];
const int kStopSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// What each handled signal did before; restored when the object goes away.
struct sigaction g_previous[kHandledCount];
bool g_installed[kHandledCount];

volatile sig_atomic_t g_stopRequested = 0;
volatile sig_atomic_t g_stopCount = 0;  // written by the handler only
volatile sig_atomic_t g_termPending = 0;
volatile sig_atomic_t g_hupPending = 0;
volatile sig_atomic_t g_intPending = 0;
int g_wakePipe[2] = {-1, -1};

extern "C" void RecordSignal(int signalNumber) {
  int savedErrno = errno;
  if (signalNumber == SIGTERM) g_termPending = 1;
  if (signalNumber == SIGHUP) g_hupPending = 1;
  if (signalNumber == SIGINT) g_intPending = 1;
  if (signalNumber != SIGCHLD) {
    g_stopRequested = 1;
    g_stopCount = g_stopCount + 1;
  }
  char byte = 0;
  ssize_t ignored = write(g_wakePipe[1], &byte, 1);  // a full pipe already wakes the waiter
  (void)ignored;
  errno = savedErrno;
}

}  // namespace

SessionSignals::SessionSignals() {
  g_stopRequested = g_stopCount = g_termPending = g_hupPending = g_intPending = 0;
  if (pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) g_wakePipe[0] = g_wakePipe[1] = -1;
  struct sigaction action = {};
  action.sa_handler = RecordSignal;
  action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kHandledCount; ++i) {
    g_installed[i] = false;
    if (sigaction(kHandledSignals[i], nullptr, &g_previous[i]) != 0) continue;
    // A signal the player's shell told us to ignore (nohup, say) stays ignored.
    if (g_previous[i].sa_handler == SIG_IGN && kHandledSignals[i] != SIGCHLD) continue;
    g_installed[i] = sigaction(kHandledSignals[i], &action, nullptr) == 0;
  }
}

SessionSignals::~SessionSignals() {
  for (int i = 0; i < kHandledCount; ++i)
    if (g_installed[i]) sigaction(kHandledSignals[i], &g_previous[i], nullptr);
  close(g_wakePipe[0]);
  close(g_wakePipe[1]);
  g_wakePipe[0] = g_wakePipe[1] = -1;
}

bool SessionSignals::StopRequested() const { return g_stopRequested != 0; }

unsigned SessionSignals::StopsRequested() const { return static_cast<unsigned>(g_stopCount); }

bool SessionSignals::RunUnlessStopped(const std::function<void()>& start) {
  sigset_t held, previous;
  sigemptyset(&held);
  for (int signalNumber : kStopSignals) sigaddset(&held, signalNumber);
  const bool holding = sigprocmask(SIG_BLOCK, &held, &previous) == 0;
  const bool run = !StopRequested();
  if (run) start();
  if (holding) sigprocmask(SIG_SETMASK, &previous, nullptr);
  return run;
}

int SessionSignals::TakeSignalToForward() {
  if (g_termPending) {
    g_termPending = 0;
    return SIGTERM;
  }
  if (g_hupPending) {
    g_hupPending = 0;
    return SIGHUP;
  }
  if (g_intPending) {
    g_intPending = 0;
    return SIGINT;
  }
  return 0;
}

void SessionSignals::WaitForSignal(int milliseconds) {
  // Without the pipe, a signal cannot wake the wait: look again soon instead.
  struct pollfd wake = {g_wakePipe[0], POLLIN, 0};
  poll(&wake, 1, wake.fd < 0 ? 100 : milliseconds);
  char buffer[64];
  while (wake.fd >= 0 && read(wake.fd, buffer, sizeof buffer) > 0) {
  }
}
