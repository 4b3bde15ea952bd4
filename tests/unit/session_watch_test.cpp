#include "app/session_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "staging/session_plan.h"
#include "staging/staging_steps.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// The clock the watch reads in these tests: it moves only when told, and
// counts how often it is read.
WatchTiming::TimePoint g_now;
int g_clockReads = 0;
WatchTiming::TimePoint FakeNow() {
  ++g_clockReads;
  return g_now;
}

WatchTiming FakeTiming() {
  g_now = WatchTiming::TimePoint() + 1h;
  g_clockReads = 0;
  WatchTiming timing;
  timing.delay = 1000ms;
  timing.refresh = 50ms;
  timing.now = &FakeNow;
  return timing;
}

// One call the display got.
struct Shown {
  ProgressState state;
  Drawn drawn;
};

// A display that records what it is given, and whose player clicks Cancel
// at the Show call numbered `cancelAt` (counting from 1).
class RecordingDisplay : public ProgressDisplay {
 public:
  RecordingDisplay(std::vector<Shown>& shown, std::vector<std::string>& calls, size_t cancelAt)
      : m_shown(shown), m_calls(calls), m_cancelAt(cancelAt) {}
  void Show(const ProgressState& state, Drawn drawn) override {
    m_shown.push_back({state, drawn});
    m_calls.push_back("show");
    if (m_shown.size() == m_cancelAt) m_stopAsked = true;
  }
  bool StopAsked() const override { return m_stopAsked; }
  void Hide() override { m_calls.push_back("hide"); }

 private:
  std::vector<Shown>& m_shown;
  std::vector<std::string>& m_calls;
  size_t m_cancelAt;
  bool m_stopAsked = false;
};

// A watch with a recording display and the fake clock, and a pass of
// `total` steps with real files of known sizes behind them.
class WatchedPass : public ::testing::Test {
 protected:
  void SetUp() override {
    for (size_t i = 0; i < kTotal; ++i) {
      m_pairs.push_back({m_dir / ("mod/f" + std::to_string(i)), m_dir / ("game/f" + std::to_string(i))});
      WriteFile(m_pairs.back().source, std::string(100 * (i + 1), 'x'));
      m_steps.push_back(SessionStep::Of(m_pairs.back()));
      m_steps.back().sourceBefore = FileIdentity();
      m_steps.back().sourceBefore->size = 100 * (i + 1);
    }
  }

  SessionWatch& Watch(size_t cancelAt = 0) {
    m_watch = std::make_unique<SessionWatch>(m_signals, std::make_unique<RecordingDisplay>(m_shown, m_calls, cancelAt),
                                             FakeTiming());
    return *m_watch;
  }

  // Step `i` of the pass, the clock moved on by `elapsed` first.
  void Step(StepKind kind, size_t i, std::chrono::milliseconds elapsed = 0ms) {
    g_now += elapsed;
    m_watch->BeforeStep({kind, m_pairs[i], i, kTotal, &m_steps[i]});
  }

  static constexpr size_t kTotal = 8;
  TempDir m_dir;
  std::vector<FilePair> m_pairs;
  std::vector<SessionStep> m_steps;
  SessionSignals m_signals;
  std::vector<Shown> m_shown;
  std::vector<std::string> m_calls;
  std::unique_ptr<SessionWatch> m_watch;
};

TEST_F(WatchedPass, APassShorterThanTheDelayShowsNothing) {
  SessionWatch& watch = Watch();
  for (size_t i = 0; i < kTotal; ++i) {
    Step(StepKind::copy, i, 120ms);  // 840 ms after the first step in all
    EXPECT_FALSE(watch.StopRequested());
  }
  EXPECT_TRUE(watch.ApplyingEnded(true));
  for (size_t i = 0; i < kTotal; ++i) Step(StepKind::removeCopy, i, 999ms / kTotal);
  m_watch.reset();
  EXPECT_TRUE(m_calls.empty());
  EXPECT_EQ(g_clockReads, static_cast<int>(2 * kTotal)) << "one look at the clock a step, nothing else";
}

// Once the pass has run for the delay, the display comes up, drawn before
// the step starts, and is redrawn (and takes clicks) at most every refresh
// interval; it counts the bytes of every step of the pass complete, those
// taken before it came up too.
TEST_F(WatchedPass, AfterTheDelayTheDisplayComesUpAndFollowsThePass) {
  SessionWatch& watch = Watch();
  Step(StepKind::move, 0);
  Step(StepKind::move, 1, 999ms);
  EXPECT_TRUE(m_shown.empty());
  Step(StepKind::move, 2, 1ms);  // a second after the first step
  Step(StepKind::copy, 3, 20ms);
  Step(StepKind::copy, 4, 20ms);
  Step(StepKind::copy, 5, 20ms);  // 60 ms after it came up
  Step(StepKind::copy, 6, 10ms);
  Step(StepKind::copy, 7, 45ms);
  EXPECT_TRUE(watch.ApplyingEnded(true));

  ASSERT_EQ(m_shown.size(), 4u);  // steps 2, 5 and 7, and once more at the end
  const struct {
    size_t done;
    StepKind kind;
    std::uint64_t bytes;
    std::uint64_t size;
    Drawn drawn;
  } expected[] = {
      {2, StepKind::move, 100 + 200, 300, Drawn::now},
      {5, StepKind::copy, 100 + 200 + 300 + 400 + 500, 600, Drawn::soon},
      {7, StepKind::copy, 100 + 200 + 300 + 400 + 500 + 600 + 700, 800, Drawn::soon},
      {7, StepKind::copy, 100 + 200 + 300 + 400 + 500 + 600 + 700, 800, Drawn::soon},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const ProgressState& state = m_shown[i].state;
    EXPECT_EQ(state.pass, ProgressPass::applying);
    EXPECT_EQ(state.done, expected[i].done);
    EXPECT_EQ(state.total, kTotal);
    EXPECT_EQ(state.kind, expected[i].kind);
    EXPECT_EQ(state.path, m_pairs[expected[i].done].destination);
    EXPECT_EQ(state.bytes, expected[i].bytes);
    EXPECT_EQ(state.size, expected[i].size);
    EXPECT_EQ(m_shown[i].drawn, expected[i].drawn);
  }
  EXPECT_EQ(m_calls.back(), "hide") << "nothing is left on screen when the game starts";
}

// A file big enough to take a while gets the display redrawn before its
// step, however recently it was drawn.
TEST_F(WatchedPass, ALongStepIsShownBeforeItStarts) {
  WriteFile(m_pairs[3].source, std::string(16 << 20, 'b'));
  Watch();
  Step(StepKind::copy, 0);
  Step(StepKind::copy, 1, 1000ms);
  Step(StepKind::copy, 2, 1ms);
  Step(StepKind::copy, 3, 1ms);
  Step(StepKind::copy, 4, 1ms);
  ASSERT_EQ(m_shown.size(), 2u);
  EXPECT_EQ(m_shown[1].state.done, 3u);
  EXPECT_EQ(m_shown[1].state.size, 16u << 20);
  EXPECT_EQ(m_shown[1].drawn, Drawn::now);
}

// Cancel stops applying before the next step, and keeps the game from
// starting even when it was clicked during the last step; then the undo
// runs, and shows after its own delay.
TEST_F(WatchedPass, CancelStopsApplyingAndKeepsTheGameFromStarting) {
  const struct {
    const char* what;
    size_t cancelAt;   // the Show call during which Cancel is clicked
    size_t stepsDone;  // before applying stops
    bool gameStarts;
  } cases[] = {
      {"never clicked", 0, kTotal, true},
      {"clicked while it comes up", 1, 1, false},
      {"clicked later", 2, 2, false},
      {"clicked during the last step", kTotal, kTotal, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_shown.clear();
    m_calls.clear();
    SessionWatch& watch = Watch(c.cancelAt);
    size_t done = 0;
    for (; done < kTotal; ++done) {
      Step(StepKind::copy, done, done == 1 ? 1000ms : 60ms);
      if (watch.StopRequested()) break;
    }
    EXPECT_EQ(done, c.stepsDone);
    EXPECT_EQ(watch.ApplyingEnded(done == kTotal), c.gameStarts);
    EXPECT_EQ(m_calls.back(), "hide");

    const size_t beforeUndo = m_shown.size();
    for (size_t i = 0; i < kTotal; ++i) Step(StepKind::moveBack, i, 400ms);
    ASSERT_GT(m_shown.size(), beforeUndo) << "the undo showed after its own second";
    EXPECT_EQ(m_shown[beforeUndo].state.pass, ProgressPass::undoing);
    EXPECT_EQ(m_shown[beforeUndo].state.done, 3u);
    m_watch.reset();
    EXPECT_EQ(m_calls.back(), "hide");
  }
}

// Long planning shows in the display after the delay, and the display
// stays up into applying, which goes on with planning's clock: to the
// player it is one piece of work.
TEST_F(WatchedPass, LongPlanningShowsAndTheDisplayStaysUpIntoApplying) {
  SessionWatch& watch = Watch();
  const size_t looks = 2 * kTotal;
  for (size_t i = 0; i < looks; ++i) {
    g_now += 100ms;
    watch.AfterLook({m_pairs[i % kTotal].destination, i + 1, looks});
  }
  ASSERT_FALSE(m_shown.empty());
  EXPECT_EQ(m_shown[0].state.pass, ProgressPass::planning);
  EXPECT_EQ(m_shown[0].state.done, 11u) << "a second after the first look";
  EXPECT_EQ(m_shown[0].state.total, looks);
  EXPECT_EQ(m_shown[0].state.path, m_pairs[2].destination);
  const size_t planningShows = m_shown.size();
  Step(StepKind::copy, 0, 100ms);
  ASSERT_EQ(m_shown.size(), planningShows + 1) << "applying shows at its first step";
  EXPECT_EQ(m_shown.back().state.pass, ProgressPass::applying);
  EXPECT_EQ(std::count(m_calls.begin(), m_calls.end(), "hide"), 0) << "no flicker between planning and applying";
  EXPECT_TRUE(watch.ApplyingEnded(true));
  EXPECT_EQ(m_calls.back(), "hide");
}

// Cancel during planning, or planning that ends too soon to show: the stop
// is asked for, or nothing shows at all.
TEST_F(WatchedPass, PlanningCanBeCancelledAndShortPlanningShowsNothing) {
  SessionWatch& cancelled = Watch(1);
  cancelled.AfterLook({m_pairs[0].destination, 1, 2});
  g_now += 1000ms;
  cancelled.AfterLook({m_pairs[0].destination, 2, 2});
  EXPECT_TRUE(cancelled.StopRequested());
  EXPECT_FALSE(cancelled.ApplyingEnded(false));
  EXPECT_EQ(m_calls.back(), "hide");

  m_calls.clear();
  SessionWatch& quick = Watch();
  for (size_t i = 0; i < kTotal; ++i) {
    g_now += 50ms;
    quick.AfterLook({m_pairs[i].destination, i + 1, kTotal});
  }
  for (size_t i = 0; i < kTotal; ++i) Step(StepKind::copy, i, 50ms);
  EXPECT_TRUE(m_calls.empty()) << "800 ms of work in all";
}

// The stop a signal asks for is the watch's too.
TEST_F(WatchedPass, ASignalAsksForTheStopToo) {
  SessionWatch& watch = Watch();
  EXPECT_FALSE(watch.StopRequested());
  std::raise(SIGTERM);
  EXPECT_TRUE(watch.StopRequested());
}

// Without a display (no window, standard error no terminal), a step does
// not even look at the clock.
TEST_F(WatchedPass, WithoutADisplayAStepCostsNothing) {
  SessionWatch watch(m_signals, nullptr, FakeTiming());
  for (size_t i = 0; i < kTotal; ++i) watch.BeforeStep({StepKind::copy, m_pairs[i], i, kTotal, nullptr});
  EXPECT_TRUE(watch.ApplyingEnded(true));
  EXPECT_EQ(g_clockReads, 0);
}

// The watch in ApplyStaging itself: Cancel at a step ends applying there,
// with the steps before it in place for the undo.
TEST_F(WatchedPass, ApplyStagingStopsWhereCancelWasClicked) {
  std::filesystem::create_directories(m_dir / "game");
  WatchTiming timing = FakeTiming();
  timing.delay = 0ms;
  timing.refresh = 0ms;
  SessionWatch watch(m_signals, std::make_unique<RecordingDisplay>(m_shown, m_calls, 3), timing);
  const SessionPlan plan = StepsAsGiven({}, FileList(m_pairs.begin(), m_pairs.end()));
  StagingProgress progress;
  EXPECT_FALSE(watch.ApplyingEnded(ApplyStaging(plan, progress, SystemFileOps(), &watch)));
  EXPECT_EQ(progress.copies, 2);
  EXPECT_TRUE(RollBackStaging(plan, progress, SystemFileOps(), &watch));
  EXPECT_TRUE(EntryNames(m_dir / "game").empty());
}

}  // namespace
