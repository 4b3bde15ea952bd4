#pragma once
// What the differential tests share: which cases to run, taken from the
// environment so that a failing case can be replayed alone, or many run.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/e2e/differential_scenario.h"
#include "tests/support/file_tree.h"

const std::uint64_t kDefaultDifferentialSeed = 1600;
// A fault that shows in every case shows in the first few.
const int kFailedCasesShown = 5;

struct DifferentialRun {
  std::uint64_t seed;  // of the first case; case i has seed + i
  int cases;
};

// VANTOR_DIFFERENTIAL_SEED and VANTOR_DIFFERENTIAL_CASES where set.
inline DifferentialRun DifferentialSettings(int defaultCases) {
  DifferentialRun run{kDefaultDifferentialSeed, defaultCases};
  if (const char* seed = std::getenv("VANTOR_DIFFERENTIAL_SEED"); seed && *seed)
    run.seed = std::strtoull(seed, nullptr, 0);
  if (const char* cases = std::getenv("VANTOR_DIFFERENTIAL_CASES"); cases && *cases) run.cases = std::atoi(cases);
  return run;
}

inline SecondFileSystem SecondFileSystemHere() {
  static const SecondFileSystem second =
      TempDirOnOtherFileSystem() ? SecondFileSystem::present : SecondFileSystem::absent;
  return second;
}

// Said at the end of a run that stopped at kFailedCasesShown failing cases.
inline std::string StoppedEarly(int failed) {
  return failed >= kFailedCasesShown ? "; stopped after " + std::to_string(failed) + " failing cases" : "";
}

// How to run the current test's case of `seed` alone.
inline std::string ReplayLine(std::uint64_t seed) {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const char* scope = std::getenv("VANTOR_DIFFERENTIAL_KILL_SCOPE");
  return std::string("replay: ") + (scope ? "VANTOR_DIFFERENTIAL_KILL_SCOPE=" + std::string(scope) + " " : "") +
         "VANTOR_DIFFERENTIAL_SEED=" + std::to_string(seed) +
         " VANTOR_DIFFERENTIAL_CASES=1 build/tests/e2e/vantor_e2e_tests --gtest_filter=Differential." + test + "\n";
}
