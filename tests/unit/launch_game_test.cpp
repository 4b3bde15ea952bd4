#include "launch/launch_game.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"

namespace {

struct OutcomeCase {
  const char* what;
  ProcessOutcome outcome;
  bool started;
  std::vector<std::string> messages;
};

const ProcessCommand kGame{"/games/x/game", {}, "/games/x/game"};

ProcessOutcome Outcome(bool stopped, int startError, int waitError) {
  ProcessOutcome outcome;
  outcome.stopped = stopped;
  outcome.startError = startError;
  outcome.waitError = waitError;
  return outcome;
}

}  // namespace

// A game whose end could not be waited for was started, and the player hears
// that its files may have gone back under it.
TEST(GameOutcome, EveryWayARunEndsIsToldOrNot) {
  const OutcomeCase cases[] = {
      {"ran and ended", Outcome(false, 0, 0), true, {}},
      {"stopped before starting", Outcome(true, 0, 0), false, {}},
      {"could not start",
       Outcome(false, ENOENT, 0),
       false,
       {"Execution of command '/games/x/game' failed (error 2: no such file or directory)"}},
      {"wait failed",
       Outcome(false, 0, ECHILD),
       true,
       {"Couldn't wait for the end of command '/games/x/game' (error 10: no child processes); the game may still "
        "have been running when its files were put back."}},
  };
  for (const OutcomeCase& test : cases) {
    SCOPED_TRACE(test.what);
    const LogCapture log;
    EXPECT_EQ(ReportGameOutcome(kGame, test.outcome), test.started);
    EXPECT_EQ(log.Errors(), test.messages);
  }
}
