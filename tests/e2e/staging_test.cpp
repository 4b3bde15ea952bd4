// The whole job: the mod's files are in place while the game runs, and the
// game and mod directories are exactly as before once the launcher has ended,
// whether the session went well, a step failed, or a signal arrived.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include "tests/e2e/game_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/script_builder.h"
#include "tests/support/text.h"

namespace {

// A game whose textures the mod replaces (moving the original aside) and to
// which it adds shaders by copying them.
class ModdedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(world.GameDir() + "/data/textures.txt", "original textures");
    WriteFile(world.ModDir() + "/Data/textures.txt", "mod textures");
    WriteFile(world.ModDir() + "/Data/shaders.txt", "mod shaders");
    world.WriteScript(
        ScriptWithFiles(world.GameDir(), world.ModDir(),
                        FileElement("move", "game", "data\\textures.txt", "mod", "data\\textures.original.txt") +
                            FileElement("move", "mod", "data\\textures.txt", "game", "data\\textures.txt") +
                            FileElement("copy", "mod", "data\\shaders.txt", "game", "data\\shaders.txt")));
    gameBefore = SnapshotTree(world.GameDir());
    modBefore = SnapshotTree(world.ModDir());
  }

  void ExpectBothDirectoriesAsBefore() {
    EXPECT_TRUE(SameTree(SnapshotTree(world.GameDir()), gameBefore));
    EXPECT_TRUE(SameTree(SnapshotTree(world.ModDir()), modBefore));
  }

  std::map<std::string, std::string> LookAtTheModsFiles() {
    return {{"FAKE_GAME_LOOK", world.GameDir() + "/data/textures.txt:" + world.GameDir() + "/data/shaders.txt"}};
  }

  GameWorld world;
  TreeSnapshot gameBefore, modBefore;
};

TEST_F(ModdedGame, TheGameSeesTheModAndTheDirectoriesEndAsBefore) {
  LaunchOutcome run = world.Run({.env = LookAtTheModsFiles()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Contains(world.Record(), "/data/textures.txt=mod textures\n")) << world.Record();
  EXPECT_TRUE(Contains(world.Record(), "/data/shaders.txt=mod shaders\n")) << world.Record();
  ExpectBothDirectoriesAsBefore();
}

// The copy's removal wanted it gone, and it is: the moves are undone all the same.
TEST_F(ModdedGame, ACopyTheGameDeletedCountsAsRemoved) {
  LaunchOutcome run = world.Run({.env = {{"FAKE_GAME_DELETE", world.GameDir() + "/data/shaders.txt"}}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(Contains(world.Record(), "cannot delete")) << world.Record();
  ExpectBothDirectoriesAsBefore();
}

TEST_F(ModdedGame, AFailedCopyKeepsTheGameFromStartingAndUndoesTheMoves) {
  WriteFile(world.GameDir() + "/data/shaders.txt", "the player's own shaders");
  gameBefore = SnapshotTree(world.GameDir());
  LaunchOutcome run = world.Run({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "vantor: Failed to copy the file '" + world.ModDir() + "/Data/shaders.txt' to '" +
                         world.GameDir() + "/data/shaders.txt' (error 17: file exists)\n" + kNotStartedLine);
  EXPECT_EQ(world.Record(), "");
  ExpectBothDirectoriesAsBefore();
}

TEST_F(ModdedGame, AFailedMoveKeepsTheGameFromStarting) {
  WriteFile(world.ModDir() + "/Data/textures.original.txt", "left over from an earlier session");
  modBefore = SnapshotTree(world.ModDir());
  LaunchOutcome run = world.Run({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Contains(run.err, "(error 17: file exists)\n")) << run.err;
  EXPECT_EQ(world.Record(), "");
  ExpectBothDirectoriesAsBefore();
}

// The game's textures step aside onto another file system, with the link
// that names them, and the mod's take their place from there: every move
// falls back on a copy, both ways.
TEST(StagingAcrossFileSystems, MovedFilesComeBackWithLinksModeBitsTimesOwnersAndAttributes) {
  const std::unique_ptr<TempDir> aside = TempDirOnOtherFileSystem();
  if (!aside) GTEST_SKIP() << "no second file system (tmpfs under /dev/shm)";
  GameWorld world;
  const Attributes kept{
      {time(nullptr) - 3600, 123456789}, {time(nullptr) - 7200, 987654321}, {1234, 5678}, {{"origin", "game"}}};
  const std::string textures = world.GameDir() + "/data/textures.txt";
  WriteFile(textures, "original textures");
  SetAttributes(textures, kept);
  chmod(textures.c_str(), 06755);  // after the owner, which clears the set-ID bits
  ASSERT_EQ(symlink("textures.txt", (world.GameDir() + "/data/current").c_str()), 0);
  SetAttributes(world.GameDir() + "/data/current", kept);
  WriteFile(*aside / "mod.txt", "mod textures");
  SetAttributes(*aside / "mod.txt", kept);
  world.WriteScript("<launcherscript><gamedir>" + XmlText(world.GameDir()) + "</gamedir><moddir>" +
                    XmlText(aside->Path()) +
                    "</moddir><modes><defaultmode>game</defaultmode></modes><files>"
                    "<file method=\"move\"><src dir=\"game\">data\\textures.txt</src>"
                    "<dest dir=\"mod\">textures.txt</dest></file>"
                    "<file method=\"move\"><src dir=\"game\">data\\current</src>"
                    "<dest dir=\"mod\">current</dest></file>"
                    "<file method=\"move\"><src dir=\"mod\">mod.txt</src>"
                    "<dest dir=\"game\">data\\textures.txt</dest></file>"
                    "</files></launcherscript>");
  // The data directory only: running the game touches its program's times.
  const TreeSnapshot gameBefore = SnapshotTreeWithAttributes(world.GameDir() + "/data");
  const TreeSnapshot asideBefore = SnapshotTreeWithAttributes(aside->Path());
  // Each entry under its own name: were the link to stand in for its target,
  // the set-ID bits would go uncompared.
  const auto startOfEntry = [&](const std::string& path, size_t length) {
    const auto entry = gameBefore.find(path);
    return entry == gameBefore.end() ? "absent" : entry->second.substr(0, length);
  };
  ASSERT_EQ(startOfEntry("textures.txt", 27), "file 6755 original textures");
  ASSERT_EQ(startOfEntry("current", 17), "link textures.txt");

  // The game does not look at the files: reading one changes its access time,
  // which would then rightly go back with it.
  LaunchOutcome run = world.Run({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(world.Record(), "");
  EXPECT_TRUE(SameTree(SnapshotTreeWithAttributes(world.GameDir() + "/data"), gameBefore));
  EXPECT_TRUE(SameTree(SnapshotTreeWithAttributes(aside->Path()), asideBefore));
}

// The game is running once it has written its record.
void WaitUntilTheGameRuns(const GameWorld& world) {
  for (int i = 0; i < 1000 && world.Record().empty(); ++i) usleep(10000);
}

TEST_F(ModdedGame, SignalsWhileTheGamePlaysEndTheSessionCleanly) {
  struct {
    int signal;
    bool gameFinishes;  // else the game got the signal too and ended by it
  } cases[] = {{SIGTERM, false}, {SIGHUP, false}, {SIGINT, true}, {SIGQUIT, true}};
  for (const auto& c : cases) {
    std::remove(world.RecordPath().c_str());
    // A game that gets the signal too is given long enough never to finish first.
    const char* playTime = c.gameFinishes ? "1000" : "20000";
    Launch launch{.cwd = world.Cwd(),
                  .env = {{"FAKE_GAME_RECORD", world.RecordPath()}, {"FAKE_GAME_SLEEP_MS", playTime}}};
    RunningLauncher running = StartLauncher(launch);
    WaitUntilTheGameRuns(world);
    kill(running.pid, c.signal);
    LaunchOutcome run = FinishLauncher(running);
    EXPECT_EQ(run.exitCode, 0) << strsignal(c.signal);
    EXPECT_EQ(run.err, "") << strsignal(c.signal);
    EXPECT_EQ(Contains(world.Record(), "slept\n"), c.gameFinishes) << strsignal(c.signal);
    ExpectBothDirectoriesAsBefore();
  }
}

}  // namespace

namespace {

// A mod whose script names files in another letter case than the disk, as
// scripts written for Windows do.
class LetterCase : public ::testing::Test {
 protected:
  void WriteScript(const std::string& defaultMode, const std::string& files) {
    world.WriteScript("<launcherscript><gamedir>" + XmlText(world.GameDir()) + "</gamedir><moddir>" +
                      XmlText(world.ModDir()) + "</moddir><modes><defaultmode>" + defaultMode +
                      "</defaultmode></modes><files>" + files + "</files></launcherscript>");
    gameBefore = SnapshotTree(world.GameDir());
    modBefore = SnapshotTree(world.ModDir());
  }

  static std::string File(const char* method, const char* source, const char* destination) {
    return std::string("<file method=\"") + method + "\"><src dir=\"mod\">" + source + "</src><dest dir=\"game\">" +
           destination + "</dest></file>";
  }

  void ExpectBothDirectoriesAsBefore() {
    EXPECT_TRUE(SameTree(SnapshotTree(world.GameDir()), gameBefore));
    EXPECT_TRUE(SameTree(SnapshotTree(world.ModDir()), modBefore));
  }

  GameWorld world;
  TreeSnapshot gameBefore, modBefore;
};

TEST_F(LetterCase, TheGameStartsFromAFileTheSessionCopiedInAnotherCase) {
  world.InstallGame(world.ModDir() + "/Launch.sh");
  WriteScript("launch.sh", File("copy", "Launch.sh", "Launch.sh"));
  LaunchOutcome run = world.Run({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Contains(world.Record(), "arg[0]=" + world.GameDir() + "/Launch.sh\n")) << world.Record();
  ExpectBothDirectoriesAsBefore();
}

TEST_F(LetterCase, StepsFindWhatEarlierStepsPutInPlaceAndUndoItTheSameWay) {
  WriteFile(world.ModDir() + "/Tex/base.dds", "base");
  WriteFile(world.ModDir() + "/x.dds", "extra");
  WriteScript("game", File("move", "Tex", "Textures") + File("copy", "x.dds", "textures\\X.dds"));
  LaunchOutcome run = world.Run({.env = {{"FAKE_GAME_LOOK", world.GameDir() + "/Textures/X.dds"}}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Contains(world.Record(), "/Textures/X.dds=extra\n")) << world.Record();
  ExpectBothDirectoriesAsBefore();
}

// Windows sees a file there, whichever of the two it is.
TEST_F(LetterCase, ADestinationMatchingSeveralEntriesExists) {
  WriteFile(world.GameDir() + "/data.txt", "one");
  WriteFile(world.GameDir() + "/DATA.TXT", "two");
  WriteFile(world.ModDir() + "/x.txt", "mod");
  for (const char* method : {"copy", "move"}) {
    SCOPED_TRACE(method);
    std::remove(world.RecordPath().c_str());
    WriteScript("game", File(method, "x.txt", "Data.txt"));
    LaunchOutcome run = world.Run({});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "vantor: Failed to copy the file '" + world.ModDir() + "/x.txt' to '" + world.GameDir() +
                           "/Data.txt' (error 17: file exists)\n" + kNotStartedLine);
    EXPECT_EQ(world.Record(), "");
    ExpectBothDirectoriesAsBefore();
  }
}

// A file named in other letters inside a folder that an earlier move of the
// session puts in place is found only during staging, while the plan keeps
// the script's spelling: the undo gives it back under its own name all the
// same (data/a.txt, not data/A.TXT).
TEST_F(LetterCase, AFileFoundInAFolderAnEarlierMovePutInPlaceGoesBackUnderItsOwnName) {
  WriteFile(world.GameDir() + "/data/a.txt", "a");
  WriteScript("game", FileElement("move", "game", "data", "mod", "data") +
                          FileElement("move", "mod", "data/A.TXT", "game", "a.txt"));
  LaunchOutcome run = world.Run({});
  EXPECT_EQ(run.err, "");
  ExpectBothDirectoriesAsBefore();
}

// Staging moves data.txt, spelled exactly, from beside DATA.TXT: the undo
// puts it back under its own name, which DATA.TXT does not take.
TEST_F(LetterCase, AFileMovedFromBesideAnEntryOfItsNameInOtherLettersGoesBack) {
  WriteFile(world.GameDir() + "/data.txt", "one");
  WriteFile(world.GameDir() + "/DATA.TXT", "two");
  WriteScript("game", FileElement("move", "game", "data.txt", "mod", "data.txt"));
  LaunchOutcome run = world.Run({});
  EXPECT_FALSE(Contains(run.err, "The undo stopped")) << run.err;
  ExpectBothDirectoriesAsBefore();
}

}  // namespace
