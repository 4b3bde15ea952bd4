// One session of a game at a time: while a launcher plays a game, a second
// launcher for the same game directory stops before it touches anything, and
// vantor-check reports the running session and restores nothing, since what
// is in place is that session's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/e2e/game_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/text.h"

namespace {

// The usual pattern: the game's own file moved aside into the mod, the mod's
// copied in under its name.
class LockedSession : public ::testing::Test {
 protected:
  LockedSession() {
    WriteFile(world.GameDir() + "/data/cfg.ini", "the game's own settings");
    WriteFile(world.ModDir() + "/cfg.ini", "the mod's settings");
    world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(),
                                      FileElement("move", "game", "data/cfg.ini", "mod", "cfg.orig.ini") +
                                          FileElement("copy", "mod", "cfg.ini", "game", "data/cfg.ini")));
    gameBefore = SnapshotTree(world.GameDir());
    modBefore = SnapshotTree(world.ModDir());
  }

  // Starts a session whose game plays until `release` exists, and waits
  // until the game runs.
  RunningLauncher StartPlaying() {
    RunningLauncher running = StartLauncher(
        {.cwd = world.Cwd(), .env = {{"FAKE_GAME_RECORD", world.RecordPath()}, {"FAKE_GAME_WAIT_FOR", Release()}}});
    for (int i = 0; i < 1000 && world.Record().empty(); ++i) usleep(10000);
    EXPECT_NE(world.Record(), "") << "the game never started";
    return running;
  }
  std::string Release() const { return world.Root() + "/release"; }

  LaunchOutcome Check(std::vector<std::string> args) const {
    return RunLauncher({.args = std::move(args), .cwd = world.Cwd(), .program = CheckPath()});
  }

  void ExpectAsBefore() const {
    EXPECT_TRUE(SameTree(SnapshotTree(world.GameDir()), gameBefore));
    EXPECT_TRUE(SameTree(SnapshotTree(world.ModDir()), modBefore));
  }

  GameWorld world;
  TreeSnapshot gameBefore, modBefore;
};

TEST_F(LockedSession, ASecondLauncherAndACheckLeaveARunningSessionAlone) {
  const RunningLauncher first = StartPlaying();
  const TreeSnapshot gameWhilePlaying = SnapshotTree(world.GameDir());
  const TreeSnapshot modWhilePlaying = SnapshotTree(world.ModDir());

  const LaunchOutcome second = world.Run({});
  EXPECT_EQ(second.exitCode, 255);
  EXPECT_EQ(second.err, "vantor: A session of the game in '" + world.GameDir() +
                            "' is already running. Vantor starts no second one until it has ended.\n");

  const LaunchOutcome check = Check({});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_TRUE(Contains(check.out, "a session of this game is running now")) << check.out;
  EXPECT_TRUE(Contains(check.out, "Not ready: a session of this game is running")) << check.out;

  const LaunchOutcome restore = Check({"--restore"});
  EXPECT_EQ(restore.exitCode, 1);
  EXPECT_FALSE(Contains(restore.out, "\nRestore\n")) << restore.out;
  EXPECT_TRUE(SameTree(SnapshotTree(world.GameDir()), gameWhilePlaying));
  EXPECT_TRUE(SameTree(SnapshotTree(world.ModDir()), modWhilePlaying));

  const LaunchOutcome json = Check({"--json"});
  EXPECT_TRUE(Contains(json.out, "\"sessionRunning\":true")) << json.out;

  WriteFile(Release(), "");
  const LaunchOutcome ended = FinishLauncher(first);
  EXPECT_EQ(ended.exitCode, 0);
  EXPECT_EQ(ended.err, "");
  ExpectAsBefore();
  EXPECT_TRUE(Contains(Check({"--json"}).out, "\"sessionRunning\":false"));
}

// The lock is the launcher's alone: a game it starts does not hold it, so a
// launcher killed outright leaves nothing that keeps the next session out.
// That session meets the killed one's files, and says how to put them back.
TEST_F(LockedSession, TheLockGoesWithTheLauncherThatHeldIt) {
  const RunningLauncher first = StartPlaying();
  kill(first.pid, SIGKILL);
  FinishLauncher(first);
  const LaunchOutcome next = world.Run({});
  EXPECT_EQ(next.exitCode, 0);
  EXPECT_EQ(next.err, "vantor: Failed to copy the file '" + world.GameDir() + "/data/cfg.ini' to '" + world.ModDir() +
                          "/cfg.orig.ini' (error 17: file exists)\n"
                          "vantor: The game was not started. What stands in its way is what a killed session of "
                          "this mod leaves behind: to put the game back as it was, run this in the folder '" +
                          world.Cwd() + "':\nvantor-check -f default.xml --restore\n");
  const LaunchOutcome check = Check({"--restore"});
  WriteFile(Release(), "");  // the orphaned game may end now
  EXPECT_EQ(check.exitCode, 0) << check.out;
  ExpectAsBefore();
}

}  // namespace
