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
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/differential_run.h"
#include "tests/e2e/differential_scenario.h"
#include "tests/e2e/differential_world.h"
#include "tests/e2e/launcher_run.h"
#include "tests/support/text.h"

namespace {

// Enough to meet every kind of problem several times in a few seconds of a
// loaded two-core machine; fewer where the programs are the sanitized
// build's, which start several times slower.
int VerdictCases() { return ProgramsOfAnotherBuild() ? 60 : 150; }

struct VerdictTally {
  int cases = 0, started = 0, acrossFileSystems = 0, skipped = 0;
  std::map<std::string, int> problems;  // put in on purpose, by kind
};

// What both programs made of one scenario, each on its own copy of the world.
struct Judged {
  LaunchOutcome check, session;
  bool started = false;
  TreeSnapshot before, after, checkedBefore, checkedAfter;
  std::string script;
};

Judged JudgeByBoth(const ScenarioWorld& checked, const ScenarioWorld& played) {
  Judged judged;
  judged.checkedBefore = checked.Snapshot();
  judged.before = played.Snapshot();
  judged.check = checked.Check({});
  judged.session = RunLauncher(played.Session());
  judged.started = played.GameStarted();
  judged.checkedAfter = checked.Snapshot();
  judged.after = played.Snapshot();
  judged.script = played.Script();
  return judged;
}

// Where the two disagree, or the session left the files changed.
std::vector<std::string> Faults(const Judged& judged) {
  std::vector<std::string> faults;
  if (judged.check.exitCode != 0 && judged.check.exitCode != 1)
    faults.push_back("vantor-check ended with " + std::to_string(judged.check.exitCode));
  if ((judged.check.exitCode == 0) != judged.started)
    faults.push_back(judged.started ? "the launcher started the game, but vantor-check did not say Ready"
                                    : "vantor-check said Ready, but the launcher did not start the game");
  if (judged.session.exitCode != 0)
    faults.push_back("the launcher ended with " + std::to_string(judged.session.exitCode));
  if (const auto same = SameTree(judged.after, judged.before); !same)
    faults.push_back(std::string("the session did not leave the files as before: ") + same.message());
  if (const auto same = SameTree(judged.checkedAfter, judged.checkedBefore); !same)
    faults.push_back(std::string("vantor-check changed the files: ") + same.message());
  return faults;
}

void Count(const Scenario& scenario, bool started, VerdictTally& tally) {
  ++tally.cases;
  tally.started += started;
  tally.acrossFileSystems += scenario.UsesOtherFileSystem();
  for (const PlannedStep& step : scenario.steps)
    if (!step.problem.empty()) ++tally.problems[step.problem];
}

// Judges one scenario by both programs; false on any fault.
bool CheckAgreesWithLauncher(const Scenario& scenario, VerdictTally& tally) {
  const ScenarioWorld checked(scenario), played(scenario);
  if (!checked.Usable() || !played.Usable()) {
    ++tally.skipped;
    return true;
  }
  const Judged judged = JudgeByBoth(checked, played);
  const std::vector<std::string> faults = Faults(judged);
  for (const std::string& fault : faults)
    ADD_FAILURE() << fault << "\nvantor-check said:\n"
                  << judged.check.out << judged.check.err << "\nthe launcher said:\n"
                  << judged.session.err << "\nthe script:\n"
                  << judged.script;
  Count(scenario, judged.started, tally);
  return faults.empty();
}

std::string Summary(const DifferentialRun& run, const VerdictTally& tally) {
  std::string problems;
  for (const auto& [problem, count] : tally.problems)
    problems += (problems.empty() ? "" : ", ") + problem + " " + std::to_string(count);
  return std::to_string(tally.cases) + " cases from seed " + std::to_string(run.seed) + ": " +
         std::to_string(tally.started) + " started the game, " + std::to_string(tally.acrossFileSystems) +
         " across file systems, " + std::to_string(tally.skipped) +
         " skipped for want of a second file system; problems put in: " + problems;
}

}  // namespace

TEST(Differential, CheckSaysReadyExactlyWhenTheLauncherStartsTheGame) {
  const DifferentialRun run = DifferentialSettings(VerdictCases());
  VerdictTally tally;
  int failed = 0;
  for (int i = 0; i < run.cases && failed < kFailedCasesShown; ++i) {
    const std::uint64_t seed = run.seed + static_cast<std::uint64_t>(i);
    const Scenario scenario = MakeScenario(seed, Purpose::verdict, SecondFileSystemHere());
    SCOPED_TRACE(ReplayLine(seed) + scenario.Describe());
    failed += !CheckAgreesWithLauncher(scenario, tally);
  }
  std::cout << "differential: " << Summary(run, tally) << StoppedEarly(failed) << "\n";
  RecordProperty("cases", tally.cases);
}
