#pragma once

#include <csignal>
#include <functional>

// While a SessionSignals object lives, SIGINT, SIGQUIT, SIGTERM and SIGHUP no
// longer end the launcher: they are recorded, so that a session that has
// touched the game directory is always rolled back before the launcher exits.
// Only one may live at a time.
class SessionSignals {
 public:
  SessionSignals();
  ~SessionSignals();
  SessionSignals(const SessionSignals&) = delete;
  SessionSignals& operator=(const SessionSignals&) = delete;

  // True once any of the four signals has arrived.
  bool StopRequested() const;

  // Runs `start` unless a stop has been requested, holding the four signals
  // back meanwhile: one that arrives around it is then taken either before
  // (and `start` does not run) or once `start` is done, never in between.
  // Gives false when `start` did not run.
  bool RunUnlessStopped(const std::function<void()>& start);

  // The next SIGTERM or SIGHUP received and not yet taken, or 0. These are the
  // signals passed on to the game while it runs.
  int TakeSignalToForward();

  // Readable whenever a signal (SIGCHLD included) has arrived; Drain() empties it.
  int WakeDescriptor() const;
  void Drain();

 private:
  struct sigaction m_previous[5];
};
