// Random small worlds, each drawn from a seed: vantor-check says "Ready"
// exactly when the real launcher, run on an identical copy of the world,
// starts the game, and a session that started the game leaves the files as
// they were. VANTOR_DIFFERENTIAL_SEED picks the first seed and
// VANTOR_DIFFERENTIAL_CASES the number of cases; scripts/differential runs
// many.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "tests/e2e/differential_run.h"
#include "tests/e2e/differential_scenario.h"
#include "tests/e2e/differential_world.h"
#include "tests/support/text.h"

namespace {

// Enough to meet every kind of problem several times in a few seconds of a
// loaded two-core machine; the sanitized programs start several times slower.
#ifdef VANTOR_SANITIZED_BUILD
const int kVerdictCases = 60;
#else
const int kVerdictCases = 150;
#endif

struct VerdictTally {
  int cases = 0, started = 0, withProblem = 0, acrossFileSystems = 0, skipped = 0;
};

bool HasProblem(const Scenario& scenario) {
  for (const PlannedStep& step : scenario.steps)
    if (!step.problem.empty()) return true;
  return false;
}

// Judges one scenario by both programs; false when they disagree or the
// launcher left the files changed.
bool CheckAgreesWithLauncher(const Scenario& scenario, VerdictTally& tally) {
  const ScenarioWorld checked(scenario), played(scenario);
  if (!checked.Usable() || !played.Usable()) {
    ++tally.skipped;
    return true;
  }
  const TreeSnapshot checkedBefore = checked.Snapshot(), before = played.Snapshot();
  const LaunchOutcome check = checked.Check({});
  const LaunchOutcome session = RunLauncher(played.Session());
  const bool started = played.GameStarted();
  const std::string both = "\nvantor-check said:\n" + check.out + check.err + "\nthe launcher said:\n" + session.err +
                           "\nthe script:\n" + played.Script();
  bool agreed = true;
  auto fail = [&agreed](const std::string& what) {
    ADD_FAILURE() << what;
    agreed = false;
  };
  if (check.exitCode != 0 && check.exitCode != 1)
    fail("vantor-check ended with " + std::to_string(check.exitCode) + both);
  if ((check.exitCode == 0) != started)
    fail(std::string(started ? "the launcher started the game, but vantor-check did not say Ready"
                             : "vantor-check said Ready, but the launcher did not start the game") +
         both);
  if (session.exitCode != 0) fail("the launcher ended with " + std::to_string(session.exitCode) + both);
  if (const auto same = SameTree(played.Snapshot(), before); !same)
    fail(std::string("the session did not leave the files as before: ") + same.message() + both);
  if (const auto same = SameTree(checked.Snapshot(), checkedBefore); !same)
    fail(std::string("vantor-check changed the files: ") + same.message());
  ++tally.cases;
  tally.started += started;
  tally.withProblem += HasProblem(scenario);
  tally.acrossFileSystems += scenario.UsesOtherFileSystem();
  return agreed;
}

}  // namespace

TEST(Differential, CheckSaysReadyExactlyWhenTheLauncherStartsTheGame) {
  const DifferentialRun run = DifferentialSettings(kVerdictCases);
  VerdictTally tally;
  int failed = 0;
  for (int i = 0; i < run.cases && failed < kFailedCasesShown; ++i) {
    const std::uint64_t seed = run.seed + static_cast<std::uint64_t>(i);
    const Scenario scenario = MakeScenario(seed, Purpose::verdict, SecondFileSystemHere());
    SCOPED_TRACE(ReplayLine(seed) + scenario.Describe());
    failed += !CheckAgreesWithLauncher(scenario, tally);
  }
  std::cout << "differential: " << tally.cases << " cases from seed " << run.seed << ": " << tally.started
            << " started the game; " << tally.withProblem << " with a problem put in, " << tally.acrossFileSystems
            << " across file systems, " << tally.skipped << " skipped for want of a second file system"
            << StoppedEarly(failed) << "\n";
  RecordProperty("cases", tally.cases);
}
