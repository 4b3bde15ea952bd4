// Random small worlds whose session stages fine, each drawn from a seed: the
// launcher is killed outright (with its game) at a random moment, while it
// stages, while the game runs or while it undoes, and `vantor-check
// --restore` then either gives back the files as they were before the
// session or refuses and touches nothing; never anything else. A refusal is
// counted, and is wrong for what a kill during the game leaves once a move
// is in place. VANTOR_DIFFERENTIAL_SEED picks the first seed and
// VANTOR_DIFFERENTIAL_CASES the number of kills.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "tests/e2e/differential_run.h"
#include "tests/e2e/differential_scenario.h"
#include "tests/e2e/differential_world.h"
#include "tests/e2e/launcher_run.h"
#include "tests/e2e/storm_support.h"
#include "tests/support/text.h"

namespace {

// Fewer where the programs are the sanitized build's, which start several
// times slower.
int KillCases() { return ProgramsOfAnotherBuild() ? 24 : 55; }

enum class Phase { staging, game, undo, ended };
const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::staging:
      return "staging";
    case Phase::game:
      return "the game";
    case Phase::undo:
      return "the undo";
    case Phase::ended:
      return "after the session ended";
  }
  return "?";
}

// When to kill: the phase aimed at, after how many changes to the world's
// files (in staging or in the undo), and how much later.
struct KillMoment {
  Phase aim;
  int changes;
  int delayMicroseconds;
};

KillMoment ChooseMoment(std::uint64_t seed, const Scenario& scenario) {
  Dice dice(seed ^ 0x6d6f6d656e74ull);
  const Phase aim = static_cast<Phase>(dice.Below(3));
  const int steps = static_cast<int>(scenario.steps.size());
  return {aim, 1 + dice.Below(2 * steps), dice.Below(aim == Phase::game ? 3000 : 200)};
}

bool Ended(int pid) {
  const char state = ProcessState(pid);
  return state == 0 || state == 'Z';
}

// Waits for `done`, at most ten seconds, looking every millisecond.
template <typename Condition>
void WaitFor(Condition done) {
  for (int waited = 0; !done() && waited < 10000; ++waited) SleepMicroseconds(1000);
}

// What the launcher does to the world's files, and each file it opens (the
// start of a copy, which may be slow), in the order it did it.
const uint32_t kWatched = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_OPEN;
int Changes(const std::vector<DirectoryEvent>& events) {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [](const DirectoryEvent& event) {
    return !((event.mask & IN_OPEN) && (event.mask & IN_ISDIR));
  }));
}

void ReachMoment(const ScenarioWorld& world, int pid, const KillMoment& moment, DirectoryWatch& watch) {
  if (moment.aim == Phase::staging) {
    watch.WaitUntil(
        [&](const std::vector<DirectoryEvent>& events) {
          return Changes(events) >= moment.changes || world.GameStarted() || Ended(pid);
        },
        10000);
  } else {
    WaitFor([&] { return world.GameStarted() || Ended(pid); });
    if (moment.aim == Phase::undo) {
      watch.Forget();
      WriteFile(world.ReleasePath(), "");
      watch.WaitUntil(
          [&](const std::vector<DirectoryEvent>& events) { return Changes(events) >= moment.changes || Ended(pid); },
          10000);
    }
  }
  SleepMicroseconds(moment.delayMicroseconds);
}

// Stops the launcher where it is, kills its game and it, and tells which
// phase it was caught in.
Phase KillOutright(const ScenarioWorld& world, const RunningLauncher& running) {
  if (!Freeze(running.pid)) {
    FinishLauncher(running);
    return Phase::ended;
  }
  const std::vector<int> children = ChildProcesses(running.pid);
  bool gameRunning = false;
  for (int child : children) {
    gameRunning = gameRunning || !Ended(child);
    kill(child, SIGKILL);
  }
  const Phase phase = gameRunning ? Phase::game : world.GameStarted() ? Phase::undo : Phase::staging;
  kill(running.pid, SIGKILL);
  EXPECT_EQ(FinishLauncher(running).killedBy, SIGKILL);
  for (int child : children) WaitForState(child, std::string("ZX") + '\0');
  return phase;
}

Phase KillSession(const ScenarioWorld& world, const KillMoment& moment) {
  DirectoryWatch watch;
  for (const std::string& directory : world.Directories()) watch.Watch(directory, kWatched);
  const RunningLauncher running = StartLauncher(world.Session({{"FAKE_GAME_WAIT_FOR", world.ReleasePath()}}));
  ReachMoment(world, running.pid, moment, watch);
  return KillOutright(world, running);
}

// Every shape by default; VANTOR_DIFFERENTIAL_KILL_SCOPE=plain keeps to
// paths spelled as on disk and no directory moved, to tell a fault of names
// or directories from any other.
KillScope KillScopeWanted() {
  const char* scope = std::getenv("VANTOR_DIFFERENTIAL_KILL_SCOPE");
  return scope && std::string(scope) == "plain" ? KillScope::plainNames : KillScope::everything;
}

// The first scenario from `seed` on whose session vantor-check says would
// start (the other test holds it to that), laid out.
struct ReadyWorld {
  Scenario scenario;
  std::optional<ScenarioWorld> world;
};

void MakeReadyWorld(std::uint64_t seed, ReadyWorld& ready) {
  Dice dice(seed);
  for (int attempt = 0; attempt < 20; ++attempt, seed = dice.Next()) {
    ready.scenario = MakeScenario(seed, Purpose::kill, SecondFileSystemHere(), KillScopeWanted());
    ready.world.emplace(ready.scenario);
    if (ready.world->Usable() && ready.world->Check({}).exitCode == 0) return;
  }
  ready.world.reset();
}

struct KillTally {
  std::map<Phase, int> kills, refusals;
  int restored = 0, untouched = 0, noReadyScenario = 0;
};

// The files before the session, as the kill left them and after the
// restore that followed.
struct KilledSession {
  Phase phase;
  TreeSnapshot before, left, after;
  LaunchOutcome restore;
};

KilledSession KillAndRestore(const ScenarioWorld& world, const KillMoment& moment) {
  KilledSession killed;
  killed.before = world.Snapshot();
  killed.phase = KillSession(world, moment);
  killed.left = world.Snapshot();
  killed.restore = world.Check({"--restore"});
  killed.after = world.Snapshot();
  return killed;
}

// False when the restore was wrong: every kill leaves a record of what was
// done, or nothing done at all, so the files always come back.
bool JudgeRestore(const KilledSession& killed, KillTally& tally) {
  ++tally.kills[killed.phase];
  if (killed.after == killed.before) {
    ++(killed.left == killed.before ? tally.untouched : tally.restored);
    EXPECT_EQ(killed.restore.exitCode, 0) << "the files are back as before a session that would start";
    return killed.restore.exitCode == 0;
  }
  if (killed.after == killed.left) {
    ++tally.refusals[killed.phase];
    ADD_FAILURE() << "refused to restore what a kill left";
    return false;
  }
  ADD_FAILURE() << "the restore left the files neither as before the session nor as the kill left them:\n"
                << "against before the session: " << SameTree(killed.after, killed.before).message()
                << "\nagainst as the kill left them: " << SameTree(killed.after, killed.left).message();
  return false;
}

// Kills the session of the case of `seed` and judges the restore; false
// when it was wrong.
bool RestoreAfterKill(std::uint64_t seed, KillTally& tally) {
  ReadyWorld ready;
  MakeReadyWorld(seed, ready);
  if (!ready.world) {
    ++tally.noReadyScenario;
    return true;
  }
  const KillMoment moment = ChooseMoment(seed, ready.scenario);
  const KilledSession killed = KillAndRestore(*ready.world, moment);
  SCOPED_TRACE(ReplayLine(seed) + ready.scenario.Describe() + "aimed at " + PhaseName(moment.aim) + " after " +
               std::to_string(moment.changes) + " changes and " + std::to_string(moment.delayMicroseconds) +
               " us; killed during " + PhaseName(killed.phase) + "\nvantor-check --restore said:\n" +
               killed.restore.out + killed.restore.err + "\nthe script:\n" + ready.world->Script());
  return JudgeRestore(killed, tally);
}

std::string Tallied(const std::map<Phase, int>& counts) {
  std::string text;
  for (Phase phase : {Phase::staging, Phase::game, Phase::undo, Phase::ended})
    text += std::string(text.empty() ? "" : ", ") + PhaseName(phase) + " " +
            std::to_string(counts.count(phase) ? counts.at(phase) : 0);
  return text;
}

int Total(const std::map<Phase, int>& counts) {
  int total = 0;
  for (const auto& [phase, count] : counts) total += count;
  return total;
}

}  // namespace

TEST(Differential, ARestoreAfterAKillGivesTheFilesBackOrTouchesNothing) {
  const DifferentialRun run = DifferentialSettings(KillCases());
  KillTally tally;
  int failed = 0;
  for (int i = 0; i < run.cases && failed < kFailedCasesShown; ++i)
    failed += !RestoreAfterKill(run.seed + static_cast<std::uint64_t>(i), tally);
  std::cout << "differential: " << Total(tally.kills) << " kills from seed " << run.seed << " (" << Tallied(tally.kills)
            << "): " << tally.restored << " restored, " << tally.untouched << " with nothing to restore, "
            << Total(tally.refusals) << " refused (" << Tallied(tally.refusals) << "); " << tally.noReadyScenario
            << " without a scenario that would start" << StoppedEarly(failed) << "\n";
  RecordProperty("kills", Total(tally.kills));
  RecordProperty("refusals", Total(tally.refusals));
}
