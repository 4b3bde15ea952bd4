#pragma once

#include <csignal>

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

  // The next SIGTERM or SIGHUP received and not yet taken, or 0. These are the
  // signals passed on to the game while it runs.
  int TakeSignalToForward();

  // Readable whenever a signal (SIGCHLD included) has arrived; Drain() empties it.
  int WakeDescriptor() const;
  void Drain();

 private:
  struct sigaction m_previous[5];
};
