#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/progress_display.h"
#include "platform/session_signals.h"
#include "staging/staging_watch.h"

// When a watched pass shows its progress, and how often it is brought up to date.
struct WatchTiming {
  using TimePoint = std::chrono::steady_clock::time_point;

  std::chrono::milliseconds delay{1000};  // how long a pass runs unseen
  std::chrono::milliseconds refresh{50};  // then: how often the display is redrawn and takes clicks
  TimePoint (*now)() = &std::chrono::steady_clock::now;
};

// What watches a session's planning, staging and undo. A stop asked for by a
// signal, or by Cancel in the progress window, ends planning, or applying
// before the next step. Once a pass (planning and applying together, or the
// undo) has run for the timing's delay, its progress shows; the many short
// sessions never show anything. Until then a step costs a look at the clock
// and nothing else.
class SessionWatch : public StagingWatch {
 public:
  // The launcher's own: with a display, a window; without one, a line on
  // standard error when that is a terminal, and nothing when it is not. The
  // delay is a second, or VANTOR_PROGRESS_DELAY_MS milliseconds when that is
  // set (for tests, which need long sessions without making them long).
  SessionWatch(SessionSignals& signals, bool console);
  // `display` may be null: then nothing shows.
  SessionWatch(SessionSignals& signals, std::unique_ptr<ProgressDisplay> display, WatchTiming timing);
  ~SessionWatch() override;
  SessionWatch(const SessionWatch&) = delete;
  SessionWatch& operator=(const SessionWatch&) = delete;

  void BeforeStep(const StepStart& step) override;
  bool StopRequested() override;
  void AfterLook(const PlanningLook& look) override;

  // Takes the progress display down once applying has ended, so that nothing
  // of it is left on screen when the game starts. Wraps the call to
  // ApplyStaging: gives whether the game is to start, that is `applied`,
  // unless Cancel was clicked while the last step ran.
  bool ApplyingEnded(bool applied);

  // Whether the player stopped applying: with Cancel, or with a stop signal.
  bool CancelClicked() const { return m_stopAsked; }
  bool StoppedBySignal() const { return m_signals.StopRequested(); }

 private:
  void BeginPass(const StepStart& step, WatchTiming::TimePoint now);
  // The bytes of the steps of this pass taken before its progress showed.
  std::uint64_t BytesDoneUnseen(const StepStart& current) const;
  void Follow(const StepStart& step, WatchTiming::TimePoint now);
  void Present(bool drawNow);
  void TakeDown();

  SessionSignals& m_signals;
  std::unique_ptr<ProgressDisplay> m_display;
  WatchTiming m_timing;
  ProgressState m_state;
  WatchTiming::TimePoint m_nextLook;     // steps before it are not looked at
  WatchTiming::TimePoint m_nextRefresh;  // while shown
  std::uint64_t m_stepBytes = 0;         // of the step under way, once counting
  // The steps of this pass taken while nothing showed, counted once it shows.
  std::vector<std::pair<StepKind, const SessionStep*>> m_unseen;
  bool m_counting = false;  // this pass's bytes are counted step by step
  bool m_shown = false;
  bool m_stopAsked = false;
};
