// The record of each session, and what it tells: while a session's launcher
// or its game runs, a second launcher and vantor-check leave it alone;
// once it has been cut short, the next launcher stops until vantor-check
// --restore has put its files back from the record, and without a record
// nothing is restored at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/e2e/game_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/text.h"

namespace {

// The usual pattern: the game's own file moved aside into the mod, the mod's
// copied in under its name.
class RecordedSession : public ::testing::Test {
 protected:
  RecordedSession() {
    WriteFile(world.GameDir() + "/data/cfg.ini", "the game's own settings");
    WriteFile(world.ModDir() + "/cfg.ini", "the mod's settings");
    world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(),
                                      FileElement("move", "game", "data/cfg.ini", "mod", "cfg.orig.ini") +
                                          FileElement("copy", "mod", "cfg.ini", "game", "data/cfg.ini")));
    before = Snapshot();
  }

  std::map<std::string, TreeSnapshot> Snapshot() const {
    return {{"game", SnapshotTree(world.GameDir())}, {"mod", SnapshotTree(world.ModDir())}};
  }

  // Starts a session whose game plays until `release` exists, and waits
  // until the game runs; `env` is added to the game's.
  RunningLauncher StartPlaying(std::map<std::string, std::string> env = {}) {
    env.emplace("FAKE_GAME_RECORD", world.RecordPath());
    env.emplace("FAKE_GAME_WAIT_FOR", Release());
    RunningLauncher running = StartLauncher({.cwd = world.Cwd(), .env = env});
    for (int i = 0; i < 1000 && world.Record().empty(); ++i) usleep(10000);
    EXPECT_NE(world.Record(), "") << "the game never started";
    return running;
  }
  std::string Release() const { return world.Root() + "/release"; }

  // A session whose launcher its game kills outright while it plays: what a
  // crash of the launcher leaves. Gives once the game has ended too.
  void KilledWhilePlaying() {
    const LaunchOutcome run = world.Run({.env = {{"FAKE_GAME_KILL_LAUNCHER", "1"}}});
    EXPECT_EQ(run.killedBy, SIGKILL) << run.err;
    WaitUntilNoSessionRuns();
  }

  LaunchOutcome Check(std::vector<std::string> args) const {
    return RunLauncher({.args = std::move(args), .cwd = world.Cwd(), .program = CheckPath()});
  }

  std::string UnfinishedMessage() const {
    return "vantor: A session of the game in '" + world.GameDir() +
           "' ended before it had put all its files back, so the game may still be modded. Vantor starts no new "
           "session until they are back: run this in the folder '" +
           world.Cwd() + "':\nvantor-check -f default.xml --restore\n";
  }
  std::string RunningMessage() const {
    return "vantor: A session of the game in '" + world.GameDir() +
           "' is already running. Vantor starts no second one until it has ended.\n";
  }

  GameWorld world;
  std::map<std::string, TreeSnapshot> before;
};

TEST_F(RecordedSession, ASecondLauncherAndACheckLeaveARunningSessionAlone) {
  const RunningLauncher first = StartPlaying();
  const auto whilePlaying = Snapshot();
  // The same game folder reached through a link is the same game.
  std::filesystem::create_directory_symlink(world.GameDir(), world.Root() + "/link");
  GameWorld other;
  other.WriteScript(ScriptWithFiles(world.Root() + "/link", world.ModDir(), ""));

  const LaunchOutcome second = world.Run({});
  EXPECT_EQ(second.exitCode, 255);
  EXPECT_EQ(second.err, RunningMessage());
  const LaunchOutcome throughTheLink = other.Run({});
  EXPECT_EQ(throughTheLink.exitCode, 255);
  EXPECT_TRUE(Contains(throughTheLink.err, "is already running")) << throughTheLink.err;

  const LaunchOutcome check = Check({});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_TRUE(Contains(check.out, "Not ready: a session of this game is running")) << check.out;
  const LaunchOutcome restore = Check({"--restore"});
  EXPECT_EQ(restore.exitCode, 1);
  EXPECT_FALSE(Contains(restore.out, "\nRestore\n")) << restore.out;
  EXPECT_EQ(Snapshot(), whilePlaying);

  WriteFile(Release(), "");
  const LaunchOutcome ended = FinishLauncher(first);
  EXPECT_EQ(ended.exitCode, 0);
  EXPECT_EQ(ended.err, "");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(Records().empty()) << "a session that ended leaves no record";
  EXPECT_TRUE(Contains(Check({"--json"}).out, "\"sessionRunning\":false,"));
}

// A game folder the player may enter and write to but not list is locked
// all the same: the lock lies in the player's state directory, under the
// folder's identity.
TEST_F(RecordedSession, AGameFolderThePlayerCannotListIsLockedToo) {
  GiveToPlayer(world.Root());
  chmod(world.GameDir().c_str(), 0333);
  const RunningLauncher first =
      StartLauncher({.cwd = world.Cwd(),
                     .env = {{"FAKE_GAME_RECORD", world.RecordPath()}, {"FAKE_GAME_WAIT_FOR", Release()}},
                     .asPlayer = true});
  for (int i = 0; i < 1000 && world.Record().empty(); ++i) usleep(10000);
  ASSERT_NE(world.Record(), "") << "the game never started";
  const LaunchOutcome second = world.Run({.asPlayer = true});
  EXPECT_EQ(second.exitCode, 255);
  EXPECT_EQ(second.err, RunningMessage());
  const LaunchOutcome restore =
      RunLauncher({.args = {"--restore", "--json"}, .cwd = world.Cwd(), .asPlayer = true, .program = CheckPath()});
  EXPECT_TRUE(Contains(restore.out, "\"sessionRunning\":true,")) << restore.out;
  WriteFile(Release(), "");
  EXPECT_EQ(FinishLauncher(first).exitCode, 0);
  chmod(world.GameDir().c_str(), 0755);
  EXPECT_EQ(Snapshot(), before);
}

// The game keeps the session running after its launcher was killed: nothing
// pulls the files from under it. Once it has ended, the restore puts them
// back, and the next session starts.
TEST_F(RecordedSession, AGameThatOutlivesItsKilledLauncherKeepsItsSessionRunning) {
  const RunningLauncher first = StartPlaying();
  kill(first.pid, SIGKILL);
  EXPECT_EQ(FinishLauncher(first).killedBy, SIGKILL);
  const auto left = Snapshot();

  const LaunchOutcome second = world.Run({});
  EXPECT_EQ(second.exitCode, 255);
  EXPECT_EQ(second.err, RunningMessage());
  const LaunchOutcome refused = Check({"--restore", "--json"});
  EXPECT_TRUE(Contains(refused.out, "\"sessionRunning\":true,")) << refused.out;
  EXPECT_TRUE(Contains(refused.out, "\"state\":\"running\"")) << refused.out;
  EXPECT_EQ(Snapshot(), left);

  WriteFile(Release(), "");
  WaitUntilNoSessionRuns();
  const LaunchOutcome next = world.Run({});
  EXPECT_EQ(next.exitCode, 255);
  EXPECT_EQ(next.err, UnfinishedMessage());
  EXPECT_EQ(Snapshot(), left);

  const LaunchOutcome restore = Check({"--restore"});
  EXPECT_EQ(restore.exitCode, 0) << restore.out;
  EXPECT_TRUE(Contains(restore.out, "2 undo steps done: the session's files are put back")) << restore.out;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(world.Run({}).err, "");
  EXPECT_EQ(Snapshot(), before);
}

// What the game did to its files while it played, or what a power cut left
// of them: the copy is the session's whatever it holds, and is removed.
TEST_F(RecordedSession, ACopyTheGameChangedOrAPowerCutEmptiedIsRemoved) {
  const std::function<void(const std::string&)> changes[] = {
      [](const std::string& copy) { WriteFile(copy, "the game saved its own settings here, longer"); },
      [](const std::string& copy) { WriteFile(copy, ""); },
      [](const std::string& copy) { std::filesystem::remove(copy); },
  };
  for (const auto& change : changes) {
    KilledWhilePlaying();
    change(world.GameDir() + "/data/cfg.ini");
    const LaunchOutcome restore = Check({"--restore"});
    EXPECT_EQ(restore.exitCode, 0) << restore.out;
    EXPECT_EQ(Snapshot(), before);
  }
}

// A file moved by hand since the session was cut short is where no moment
// of the session leaves it: the restore names it and touches nothing; once
// the player has put the game back, --forget lets the next session start.
TEST_F(RecordedSession, AFileMovedByHandIsNamedAndNothingIsTouched) {
  KilledWhilePlaying();
  std::filesystem::rename(world.ModDir() + "/cfg.orig.ini", world.Root() + "/elsewhere.ini");
  const auto moved = Snapshot();
  const LaunchOutcome restore = Check({"--restore"});
  EXPECT_EQ(restore.exitCode, 1);
  EXPECT_TRUE(Contains(restore.out, "its files are not where any moment of it leaves them: nothing is touched"))
      << restore.out;
  EXPECT_TRUE(
      Contains(restore.out, "'" + world.ModDir() + "/cfg.orig.ini': the session leaves the file that stood at '" +
                                world.GameDir() + "/data/cfg.ini' before the session there, but nothing is there"))
      << restore.out;
  EXPECT_TRUE(Contains(restore.out, "vantor-check -f default.xml --forget")) << restore.out;
  EXPECT_EQ(Snapshot(), moved);

  std::filesystem::remove(world.GameDir() + "/data/cfg.ini");
  std::filesystem::rename(world.Root() + "/elsewhere.ini", world.GameDir() + "/data/cfg.ini");
  const LaunchOutcome forget = Check({"--forget"});
  EXPECT_TRUE(Contains(forget.out, "is forgotten: its record is gone, and no other file was touched")) << forget.out;
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(world.Run({}).err, "");
}

// Two mods of one game: the second stops while the first's session is not
// put back, and each session killed in turn is put back in turn.
TEST_F(RecordedSession, TwoModsKilledInTurnComeBackInTurn) {
  GameWorld second;
  WriteFile(second.ModDir() + "/cfg.ini", "the second mod's settings");
  second.WriteScript(ScriptWithFiles(world.GameDir(), second.ModDir(),
                                     FileElement("move", "game", "data/cfg.ini", "mod", "cfg.orig.ini") +
                                         FileElement("copy", "mod", "cfg.ini", "game", "data/cfg.ini")));
  const TreeSnapshot secondModBefore = SnapshotTree(second.ModDir());
  KilledWhilePlaying();
  const auto left = Snapshot();
  const LaunchOutcome refused = second.Run({});
  EXPECT_EQ(refused.exitCode, 255);
  EXPECT_TRUE(Contains(refused.err, "ended before it had put all its files back")) << refused.err;
  EXPECT_EQ(Snapshot(), left);
  EXPECT_EQ(SnapshotTree(second.ModDir()), secondModBefore);

  // Any script of the game finds the game's sessions.
  EXPECT_EQ(RunLauncher({.args = {"--restore"}, .cwd = second.Cwd(), .program = CheckPath()}).exitCode, 0);
  EXPECT_EQ(Snapshot(), before);
  const LaunchOutcome secondKilled = second.Run({.env = {{"FAKE_GAME_KILL_LAUNCHER", "1"}}});
  EXPECT_EQ(secondKilled.killedBy, SIGKILL);
  WaitUntilNoSessionRuns();
  EXPECT_EQ(Check({"--restore"}).exitCode, 0);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(SnapshotTree(second.ModDir()), secondModBefore);
}

// A launcher that kept its records elsewhere staged a second mod over a
// session that was cut short: with both records side by side, the newest is
// put back first, each from the files the other left.
TEST_F(RecordedSession, SessionsAreRestoredNewestFirst) {
  GameWorld second;
  WriteFile(second.ModDir() + "/cfg.ini", "the second mod's settings");
  second.WriteScript(ScriptWithFiles(world.GameDir(), second.ModDir(),
                                     FileElement("move", "game", "data/cfg.ini", "mod", "cfg.orig.ini") +
                                         FileElement("copy", "mod", "cfg.ini", "game", "data/cfg.ini")));
  const TreeSnapshot secondModBefore = SnapshotTree(second.ModDir());
  KilledWhilePlaying();
  TempDir elsewhere;
  const LaunchOutcome killed =
      second.Run({.env = {{"XDG_STATE_HOME", elsewhere.Path()}, {"FAKE_GAME_KILL_LAUNCHER", "1"}}});
  EXPECT_EQ(killed.killedBy, SIGKILL) << killed.err;
  for (const auto& entry : std::filesystem::directory_iterator(elsewhere.Path() + "/vantor"))
    if (entry.path().extension() == ".session")
      std::filesystem::rename(entry.path(), RecordsDirectory() + "/" + entry.path().filename().string());
  ASSERT_EQ(Records().size(), 2u);
  WaitUntilNoSessionRuns();
  const LaunchOutcome restore = Check({"--restore"});
  EXPECT_EQ(restore.exitCode, 0) << restore.out;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(SnapshotTree(second.ModDir()), secondModBefore);
  EXPECT_TRUE(Records().empty());
}

// A power cut while the record was written leaves its temporary file; one
// that cut the record itself short leaves a record nothing can be restored
// from.
TEST_F(RecordedSession, ARecordCutShortTouchesNothing) {
  KilledWhilePlaying();
  const std::string record = Records().at(0);
  const std::string text = ReadFile(record);
  WriteFile(record, text.substr(0, text.size() / 2));
  WriteFile(record + ".new", text.substr(0, 10));
  const auto left = Snapshot();
  const LaunchOutcome restore = Check({"--restore"});
  EXPECT_EQ(restore.exitCode, 1);
  EXPECT_TRUE(Contains(restore.out, "cannot be read: it is cut short")) << restore.out;
  EXPECT_EQ(Snapshot(), left);
  EXPECT_FALSE(PathExists(record + ".new")) << "a record whose writing was cut short stood before any step";
}

// Nothing is staged where no record can be written: the session stops before
// its first step, naming the directory and the reason.
TEST_F(RecordedSession, NoSessionWithoutARecord) {
  TempDir state;
  WriteFile(state.Path() + "/vantor", "a file where the directory must be");
  const LaunchOutcome run = world.Run({.env = {{"XDG_STATE_HOME", state.Path()}}});
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.err, "vantor: Vantor keeps a record of each session in '" + state.Path() +
                         "/vantor', so that a session cut short can be put back, and cannot make that directory "
                         "(error 20: not a directory). Nothing was touched.\n");
  EXPECT_EQ(world.Record(), "");
  EXPECT_EQ(Snapshot(), before);
}

// Installs that never ran a session, shaped as a session would leave them
// (files swapped through a spare name, a destination holding the mod's
// bytes, a file the mod re-ships moved in from another file system, a
// player's file named like a copy's temporary one): without a record,
// --restore has nothing to restore and touches nothing.
TEST(NeverRunInstall, IsNeverRestored) {
  const struct {
    const char* name;
    std::string files;
  } shapes[] = {
      {"a swap through a spare name", FileElement("move", "game", "x.txt", "mod", "tmp.txt") +
                                          FileElement("move", "mod", "x.txt", "game", "x.txt") +
                                          FileElement("move", "mod", "tmp.txt", "mod", "x.txt") +
                                          FileElement("copy", "mod", "new", "game", "readme.txt")},
      {"a swap through a moved directory",
       FileElement("move", "game", "pack\\a.txt", "mod", "tmp.txt") + FileElement("move", "game", "pack", "mod", "pk") +
           FileElement("move", "mod", "a.txt", "mod", "pk\\a.txt") + FileElement("move", "mod", "pk", "game", "pack") +
           FileElement("move", "mod", "tmp.txt", "mod", "a.txt")},
      {"a copy whose destination holds the mod's bytes", FileElement("copy", "mod", "new", "game", "new")},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    GameWorld world;
    WriteFile(world.GameDir() + "/x.txt", "the game's x");
    WriteFile(world.GameDir() + "/readme.txt", "the mod's new file");
    WriteFile(world.GameDir() + "/new", "the mod's new file");
    WriteFile(world.GameDir() + "/pack/a.txt", "the game's a");
    WriteFile(world.GameDir() + "/.vantor-copy-1234-abcdef", "the player's own");
    WriteFile(world.ModDir() + "/x.txt", "the mod's x");
    WriteFile(world.ModDir() + "/a.txt", "the mod's a");
    WriteFile(world.ModDir() + "/new", "the mod's new file");
    world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(), shape.files));
    const TreeSnapshot before = SnapshotTree(world.Root());
    const LaunchOutcome restore = RunLauncher({.args = {"--restore"}, .cwd = world.Cwd(), .program = CheckPath()});
    EXPECT_TRUE(Contains(restore.out, "Sessions  none unfinished\n")) << restore.out;
    EXPECT_FALSE(Contains(restore.out, "\nRestore\n")) << restore.out;
    EXPECT_EQ(SnapshotTree(world.Root()), before);
  }
}

}  // namespace
