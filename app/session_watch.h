#pragma once

#include "platform/session_signals.h"
#include "staging/staging_watch.h"

// What watches a session's staging and undo: a stop asked for by a signal
// ends applying before the next step.
class SessionWatch : public StagingWatch {
 public:
  explicit SessionWatch(SessionSignals& signals) : m_signals(signals) {}

  void BeforeStep(const StepStart&) override {}
  bool StopRequested() override { return m_signals.StopRequested(); }

 private:
  SessionSignals& m_signals;
};
