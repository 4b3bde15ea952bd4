// Signals at random moments of many sessions: whenever SIGINT, SIGTERM or
// SIGHUP reaches the launcher, the game and mod directories end exactly as
// they were, and the launcher ends as it should for the moment it was hit.
//
// Each signal is sent while the launcher (and its game, if one runs) is
// stopped with SIGSTOP, so that the moment it arrives at is known exactly:
// which staging steps were done, whether its handlers were installed, whether
// the game was running. The moments themselves are random (seeded; set
// VANTOR_STORM_SEED to repeat a run) and spread over start-up, staging, the
// game and roll-back.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "tests/e2e/game_fixture.h"
#include "tests/e2e/storm_support.h"
#include "tests/support/file_tree.h"
#include "tests/support/text.h"

namespace {

constexpr int kGamePlayMs = 120;
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Where the launcher was when a signal reached it.
enum class Moment {
  startUp,       // before the session: the signal ends the launcher
  staging,       // session, staging not finished and no game yet
  game,          // session, the game running
  gameOver,      // session, the game over: rolling back
  afterSession,  // roll-back done, signals no longer held back: it ends the launcher
  ended,         // the launcher had already ended; nothing was sent
};

const char* Name(Moment moment) {
  static const char* const names[] = {"start-up", "staging", "game", "roll-back", "after the session", "ended"};
  return names[static_cast<int>(moment)];
}

struct Hit {
  int signal;
  Moment moment;
  int stepsDone;                 // staging steps completed when it arrived
  bool gameHadFinished = false;  // the game had done its work and was about to exit
};

// A game and a mod with files to stage, moves and copies mixed: `count` mod
// files moved into the game, a third as many game files moved aside into the
// mod directory, `count` small mod files copied into the game and one of
// `bigMiB` MiB, the last copy when `count` is 1. Every staging step and undo
// step shows up as one event in one watched directory.
class StormWorld {
 public:
  StormWorld(int count, int bigMiB) : m_steps(count + (count + 2) / 3 + count + 1) {
    for (const char* dir : {"/data", "/orig"}) std::filesystem::create_directories(world.GameDir() + dir);
    for (const char* dir : {"/movein", "/copysrc", "/aside"}) std::filesystem::create_directories(world.ModDir() + dir);
    std::string files;
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      WriteFile(world.ModDir() + "/copysrc/c" + n, "copied " + n);
      files += FileElement("copy", "mod", "copysrc\\c" + n, "game", "data\\c" + n);
      WriteFile(world.ModDir() + "/movein/m" + n, "moved " + n);
      files += FileElement("move", "mod", "movein/m" + n, "game", "data/m" + n);
      if (i % 3 == 0) {
        const std::string aside = std::to_string(i / 3);
        WriteFile(world.GameDir() + "/orig/o" + aside, "original " + aside);
        files += FileElement("move", "game", "orig/o" + aside, "mod", "aside/o" + aside);
      }
      if (i == count / 2) {
        WriteFile(world.ModDir() + "/copysrc/big.pak", std::string(bigMiB << 20, 'b'));
        files += FileElement("copy", "mod", "copysrc/big.pak", "game", "data/big.pak");
      }
    }
    world.WriteScript("<launcherscript><gamedir>" + XmlText(world.GameDir()) + "</gamedir><moddir>" +
                      XmlText(world.ModDir()) + "</moddir><modes><defaultmode>game</defaultmode></modes><files>" +
                      files + "</files></launcherscript>");
    gameBefore = SnapshotTree(world.GameDir());
    modBefore = SnapshotTree(world.ModDir());
    for (const std::string& dir : {GameData(), world.GameDir() + "/orig", world.ModDir() + "/movein", ModAside()})
      watch.Watch(dir);
    watch.Watch(world.GameDir(), IN_OPEN);
  }

  int Steps() const { return m_steps; }
  std::string GameData() const { return world.GameDir() + "/data"; }
  std::string ModAside() const { return world.ModDir() + "/aside"; }

  RunningLauncher Start() {
    std::remove(world.RecordPath().c_str());
    watch.Forget();
    const std::string held = GameData() + "/m0:" + GameData() + "/c0:" + GameData() + "/big.pak";
    return StartLauncher({.cwd = world.Cwd(),
                          .env = {{"FAKE_GAME_RECORD", world.RecordPath()},
                                  {"FAKE_GAME_SLEEP_MS", std::to_string(kGamePlayMs)},
                                  {"FAKE_GAME_HOLD", held}},
                          .timeoutSeconds = 20});
  }

  bool IsStep(const DirectoryEvent& event) const {
    if (!event.name.empty() && event.name[0] == '.') return false;
    return (event.directory == GameData() && (event.mask & (IN_MOVED_TO | IN_CREATE))) ||
           (event.directory == ModAside() && (event.mask & IN_MOVED_TO));
  }
  bool IsUndoStep(const DirectoryEvent& event) const {
    if (!event.name.empty() && event.name[0] == '.') return false;
    return (event.directory == GameData() && (event.mask & IN_DELETE)) ||
           (event.directory != GameData() && event.directory != ModAside() && (event.mask & IN_MOVED_TO));
  }
  // Starting a program opens its file.
  bool IsGameStart(const DirectoryEvent& event) const {
    return event.directory == world.GameDir() && event.name == "game" && (event.mask & IN_OPEN) &&
           !(event.mask & IN_ISDIR);
  }

  int Count(bool (StormWorld::*kind)(const DirectoryEvent&) const) {
    watch.Collect();
    int count = 0;
    for (const DirectoryEvent& event : watch.Events()) count += (this->*kind)(event);
    return count;
  }
  // Waits until `count` events of the kind have happened.
  bool WaitFor(bool (StormWorld::*kind)(const DirectoryEvent&) const, int count = 1) {
    return watch.WaitUntil(
        [this, kind, count](const std::vector<DirectoryEvent>& events) {
          int seen = 0;
          for (const DirectoryEvent& event : events) seen += (this->*kind)(event);
          return seen >= count;
        },
        20000);
  }

  // Stops the launcher and its game, sees where it is, sends the signal and
  // lets both go on. The game goes on only once a signal passed on to it is
  // pending, so that it dies before it can finish; whether the signal was
  // passed on then shows in whether the game finished.
  Hit Interrupt(int launcher, int signal) {
    if (!Freeze(launcher)) return {signal, Moment::ended, Count(&StormWorld::IsStep)};
    const std::vector<int> children = ChildProcesses(launcher);
    const int game = children.empty() ? 0 : children[0];
    const bool gameRunning = game != 0 && Freeze(game);
    Hit hit{signal, Moment::staging, Count(&StormWorld::IsStep)};
    if (!CatchesSignal(launcher, signal))
      hit.moment = hit.stepsDone == 0 ? Moment::startUp : Moment::afterSession;
    else if (gameRunning) {
      hit.moment = Moment::game;
      hit.gameHadFinished = Contains(world.Record(), "slept\n");
    } else if (InSignalSet(StatusSignalSet(launcher, "SigBlk"), signal))
      hit.moment = Moment::game;  // held back while the game is being started: taken once it runs
    else if (game != 0 || Count(&StormWorld::IsGameStart) > 0)
      hit.moment = Moment::gameOver;
    kill(launcher, signal);
    Thaw(launcher);
    if (gameRunning) {
      if (signal != SIGINT) WaitForPendingSignal(game, signal);
      Thaw(game);
    }
    return hit;
  }

  GameWorld world;
  DirectoryWatch watch;
  TreeSnapshot gameBefore, modBefore;

 private:
  int m_steps;
};

// What must have happened, given where each signal arrived.
void ExpectOutcome(StormWorld& storm, const std::vector<Hit>& hits, const LaunchOutcome& run, const std::string& what) {
  SCOPED_TRACE(what);
  const int steps = storm.Count(&StormWorld::IsStep);
  const int undone = storm.Count(&StormWorld::IsUndoStep);
  const int gameStarts = storm.Count(&StormWorld::IsGameStart);  // before the snapshots open it
  EXPECT_TRUE(SameTree(SnapshotTree(storm.world.GameDir()), storm.gameBefore));
  EXPECT_TRUE(SameTree(SnapshotTree(storm.world.ModDir()), storm.modBefore));
  EXPECT_EQ(undone, steps);

  const Hit& first = hits.front();
  int killer = 0;
  for (const Hit& hit : hits)
    if (!killer && (hit.moment == Moment::startUp || hit.moment == Moment::afterSession)) killer = hit.signal;
  EXPECT_EQ(run.killedBy, killer);
  // A stop while the files go in place is the player's cancel, and said so;
  // a signal that ends the launcher after its session may come first.
  const std::string told = first.moment == Moment::staging ? kCancelledLine : "";
  if (!killer) {
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, told);
  } else {
    EXPECT_TRUE(run.err == told || run.err == "") << run.err;
  }

  const std::string record = storm.world.Record();
  if (first.moment == Moment::startUp || first.moment == Moment::staging) {
    EXPECT_EQ(gameStarts, 0) << "the game must not start";
    EXPECT_GE(steps, first.stepsDone);
    EXPECT_LE(steps, first.stepsDone + 1) << "staging goes on only to the end of the current step";
    if (first.moment == Moment::startUp) {
      EXPECT_EQ(steps, 0);
    }
    return;
  }
  EXPECT_EQ(steps, storm.Steps());
  EXPECT_EQ(gameStarts, 1);
  EXPECT_FALSE(Contains(record, "cannot hold")) << record;
  bool gameEndedBySignal = false;
  for (const Hit& hit : hits)
    gameEndedBySignal |= hit.moment == Moment::game && hit.signal != SIGINT && !hit.gameHadFinished;
  EXPECT_EQ(Contains(record, "slept\n"), !gameEndedBySignal) << record;
  // A game stopped right after it was started can die before its main().
  if (!gameEndedBySignal) {
    EXPECT_TRUE(Contains(record, "arg[0]=")) << "the game must have run";
  }
}

// How long start-up and the game took in an undisturbed session, in microseconds.
struct Durations {
  long long startUp, game;
};

Durations TimeAnUndisturbedSession(StormWorld& storm) {
  Durations span{};
  const auto start = std::chrono::steady_clock::now();
  RunningLauncher running = storm.Start();
  storm.WaitFor(&StormWorld::IsStep);
  span.startUp = MicrosecondsSince(start);
  storm.WaitFor(&StormWorld::IsGameStart);
  const long long gameStart = MicrosecondsSince(start);
  storm.WaitFor(&StormWorld::IsUndoStep);
  span.game = MicrosecondsSince(start) - gameStart;
  ExpectOutcome(storm, {{SIGINT, Moment::ended, 0}}, FinishLauncher(running), "undisturbed");
  return span;
}

unsigned StormSeed() {
  const char* chosen = std::getenv("VANTOR_STORM_SEED");
  return chosen ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10)) : std::random_device()();
}

std::string Describe(const std::vector<Hit>& hits) {
  std::string text;
  for (const Hit& hit : hits)
    text += std::string(text.empty() ? "" : ", then ") + strsignal(hit.signal) + " at " + Name(hit.moment) + " after " +
            std::to_string(hit.stepsDone) + " steps";
  return text;
}

enum class Stretch { startUp, staging, game, rollBack };

// Waits until `fraction` (0 to 1) of the stretch has passed: of its time for
// start-up and the game, of its steps for staging and roll-back.
bool WaitIntoStretch(StormWorld& storm, Stretch stretch, double fraction, const Durations& span) {
  const int step = 1 + static_cast<int>(fraction * (storm.Steps() - 1));
  switch (stretch) {
    case Stretch::startUp:
      SleepMicroseconds(static_cast<long long>(fraction * span.startUp));
      return true;
    case Stretch::staging:
      return storm.WaitFor(&StormWorld::IsStep, step);
    case Stretch::game:
      if (!storm.WaitFor(&StormWorld::IsGameStart)) return false;
      SleepMicroseconds(static_cast<long long>(fraction * span.game));
      return true;
    case Stretch::rollBack:
      return storm.WaitFor(&StormWorld::IsUndoStep, step);
  }
  return false;
}

TEST(SignalStorm, EverySessionEndsWithTheDirectoriesAsBefore) {
  StormWorld storm(100, 4);
  ASSERT_TRUE(storm.watch.Usable());
  const Durations span = TimeAnUndisturbedSession(storm);
  ASSERT_FALSE(::testing::Test::HasFailure());
  const unsigned seed = StormSeed();
  std::printf(
      "signal storm: seed %u (set VANTOR_STORM_SEED to repeat); %d staging steps; undisturbed session: "
      "start-up %lld us, game %lld us\n",
      seed, storm.Steps(), span.startUp, span.game);
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::map<Moment, int> seen;
  int runs = 0;
  auto check = [&](const std::vector<Hit>& hits, const LaunchOutcome& run) {
    ++runs;
    for (const Hit& hit : hits) ++seen[hit.moment];
    ExpectOutcome(storm, hits, run, Describe(hits));
  };

  // Each stretch is cut into strata, and every (stratum, stretch, signal)
  // gets one run at a random point of its stratum.
  constexpr int kStrata = 6;
  for (int stratum = 0; stratum < kStrata; ++stratum) {
    for (Stretch stretch : {Stretch::startUp, Stretch::staging, Stretch::game, Stretch::rollBack}) {
      for (int signal : kSignals) {
        RunningLauncher running = storm.Start();
        ASSERT_TRUE(WaitIntoStretch(storm, stretch, (stratum + unit(random)) / kStrata, span));
        const Hit hit = storm.Interrupt(running.pid, signal);
        check({hit}, FinishLauncher(running));
        if (::testing::Test::HasFailure()) return;
      }
    }
  }

  // A first signal while the game runs, a second one during the roll-back.
  for (int first : kSignals) {
    for (int second : kSignals) {
      RunningLauncher running = storm.Start();
      ASSERT_TRUE(WaitIntoStretch(storm, Stretch::game, unit(random) / 2, span));
      const Hit firstHit = storm.Interrupt(running.pid, first);
      ASSERT_TRUE(WaitIntoStretch(storm, Stretch::rollBack, unit(random) / 2, span));
      const Hit secondHit = storm.Interrupt(running.pid, second);
      check({firstHit, secondHit}, FinishLauncher(running));
      if (::testing::Test::HasFailure()) return;
    }
  }

  std::string tally;
  for (const auto& [moment, count] : seen) tally += std::string(" ") + Name(moment) + " " + std::to_string(count) + ";";
  std::printf("signal storm: %d runs; the signals arrived at:%s\n", runs, tally.c_str());
}

// The signal arrives while the last step, a big copy, is under way: that step
// is finished, yet the game does not start and everything is undone.
TEST(SignalStorm, ASignalDuringTheLastStagingStepKeepsTheGameFromStarting) {
  StormWorld storm(1, 16);
  storm.watch.Watch(storm.world.ModDir() + "/copysrc", IN_OPEN);
  auto bigCopyOpened = [](const std::vector<DirectoryEvent>& events) {
    for (const DirectoryEvent& event : events)
      if ((event.mask & IN_OPEN) && event.name == "big.pak") return true;
    return false;
  };
  for (int signal : kSignals) {
    // A launcher caught only after the copy is retried: what is tested here
    // is a signal inside the step.
    Hit hit{};
    for (int attempt = 0; attempt < 5 && hit.stepsDone != storm.Steps() - 1; ++attempt) {
      RunningLauncher running = storm.Start();
      ASSERT_TRUE(storm.watch.WaitUntil(bigCopyOpened, 20000));
      hit = storm.Interrupt(running.pid, signal);
      ExpectOutcome(storm, {hit}, FinishLauncher(running), strsignal(signal));
    }
    EXPECT_EQ(hit.moment, Moment::staging);
    EXPECT_EQ(hit.stepsDone, storm.Steps() - 1) << "the launcher was never caught inside the big copy";
  }
}

// Sets the calling process's signal state for as long as it lives; a launcher
// started meanwhile inherits it across fork and exec.
class InheritedSignalState {
 public:
  InheritedSignalState(std::vector<int> ignored, std::vector<int> blocked) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    for (int signal : ignored) sigaction(signal, &ignore, &m_previous[signal]);
    sigset_t set;
    sigemptyset(&set);
    for (int signal : blocked) sigaddset(&set, signal);
    sigprocmask(SIG_BLOCK, &set, &m_previousMask);
  }
  ~InheritedSignalState() {
    for (auto& [signal, action] : m_previous) sigaction(signal, &action, nullptr);
    sigprocmask(SIG_SETMASK, &m_previousMask, nullptr);
  }

 private:
  std::map<int, struct sigaction> m_previous;
  sigset_t m_previousMask;
};

// Started with SIGINT and SIGHUP ignored (as under nohup) and SIGTERM and
// SIGUSR1 blocked, the launcher starts its game with those two still ignored,
// as the player asked, and none blocked. The SIGHUP it ignores itself is not
// passed on.
TEST(GameSignalState, TheGameInheritsIgnoredSignalsAndNothingBlocked) {
  GameWorld world;
  world.WriteScript("<launcherscript><gamedir>" + XmlText(world.GameDir()) +
                    "</gamedir><modes><defaultmode>game</defaultmode></modes></launcherscript>");
  for (bool display : {false, true}) {
    if (display && !HaveDisplay()) continue;
    std::remove(world.RecordPath().c_str());
    RunningLauncher running;
    {
      InheritedSignalState inherited({SIGINT, SIGHUP}, {SIGTERM, SIGUSR1});
      running = StartLauncher({.cwd = world.Cwd(),
                               .env = {{"FAKE_GAME_RECORD", world.RecordPath()},
                                       {"FAKE_GAME_REPORT_SIGNALS", "1"},
                                       {"FAKE_GAME_SLEEP_MS", "300"}},
                               .withDisplay = display});
    }
    for (int i = 0; i < 2000 && !Contains(world.Record(), "SigIgn"); ++i) usleep(10000);
    kill(running.pid, SIGHUP);
    LaunchOutcome run = FinishLauncher(running);
    EXPECT_EQ(run.exitCode, 0) << display;
    // Bit n-1 stands for signal n: SIGHUP is 1, SIGINT 2.
    EXPECT_TRUE(Contains(world.Record(), "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000003\n")) << world.Record();
    EXPECT_TRUE(Contains(world.Record(), "slept\n")) << world.Record();
  }
}

}  // namespace
