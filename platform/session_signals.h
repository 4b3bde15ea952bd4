#pragma once

#include <functional>

// While a SessionSignals object lives, the signals that ask the launcher to
// stop (SIGINT, SIGQUIT, SIGTERM and SIGHUP on Linux) no longer end it: they
// are recorded, so that a session that has touched the game directory is
// always rolled back before the launcher exits. Only one may live at a time.
class SessionSignals {
 public:
  SessionSignals();
  ~SessionSignals();
  SessionSignals(const SessionSignals&) = delete;
  SessionSignals& operator=(const SessionSignals&) = delete;

  // True once a stop has been asked for.
  bool StopRequested() const;

  // How many stops have been asked for so far: a later count that differs
  // tells of a stop asked for since.
  unsigned StopsRequested() const;

  // Runs `start` unless a stop has been requested, holding the stop signals
  // back meanwhile: one that arrives around it is then taken either before
  // (and `start` does not run) or once `start` is done, never in between.
  // Gives false when `start` did not run.
  bool RunUnlessStopped(const std::function<void()>& start);

  // The next stop signal received and not yet taken that is to be passed on
  // to the game while it runs (SIGTERM, SIGHUP and SIGINT on Linux; on
  // Windows WM_ENDSESSION, the end of the user's session), or 0.
  int TakeSignalToForward();

  // Returns once a signal has arrived since the last call, a child process
  // has ended included; at the latest after a short while, or after
  // `milliseconds` when that is not negative.
  void WaitForSignal(int milliseconds = -1);
};
