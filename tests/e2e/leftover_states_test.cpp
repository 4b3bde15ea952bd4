// States of the disk built by hand, as a session could leave them or not:
// vantor-check restores exactly the ones a killed session leaves, and leaves
// every other one alone, without ever replacing a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "tests/e2e/game_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/text.h"

namespace {

// The mod's file as the game may leave a copy of it: the same size, one byte
// changed at the end.
const char kModBytes[] = "the mod's file";
const char kModBytesChangedInPlace[] = "the mod's filE";

struct StateCase {
  const char* name;
  std::string files;
  std::function<void(const GameWorld&)> session;  // what happened to the disk
  std::string state;                              // as --json names it
  int lookExit;                                   // of the check alone
  int restoreExit;
  bool backAsBefore;  // the restore brings both directories back exactly
};

TEST(LeftoverStates, OnlyWhatAKilledSessionLeavesIsRestored) {
  auto rename = [](const std::string& from, const std::string& to) { std::filesystem::rename(from, to); };
  const StateCase cases[] = {
      {"moves in a chain, both done",
       FileElement("move", "game", "a", "mod", "b") + FileElement("move", "mod", "b", "mod", "c"),
       [&](const GameWorld& w) { rename(w.GameDir() + "/a", w.ModDir() + "/c"); }, "leftovers", 1, 0, true},
      {"a game file moved aside and a copy in its place",
       FileElement("move", "game", "a", "mod", "a.orig") + FileElement("copy", "mod", "new", "game", "a"),
       [&](const GameWorld& w) {
         rename(w.GameDir() + "/a", w.ModDir() + "/a.orig");
         std::filesystem::copy_file(w.ModDir() + "/new", w.GameDir() + "/a");
       },
       "leftovers", 1, 0, true},
      {"a copy the game changed", FileElement("copy", "mod", "new", "game", "x"),
       [](const GameWorld& w) { WriteFile(w.GameDir() + "/x", "changed by the game"); }, "unrecognised", 1, 1, false},
      {"a copy the game changed to other bytes of the same size", FileElement("copy", "mod", "new", "game", "x"),
       [](const GameWorld& w) { WriteFile(w.GameDir() + "/x", kModBytesChangedInPlace); }, "unrecognised", 1, 1, false},
      {"a copy in the place of a moved file, changed by the game",
       FileElement("move", "game", "a", "mod", "a.orig") + FileElement("copy", "mod", "new", "game", "a"),
       [&](const GameWorld& w) {
         rename(w.GameDir() + "/a", w.ModDir() + "/a.orig");
         WriteFile(w.GameDir() + "/a", "changed by the game");
       },
       "unrecognised", 1, 1, false},
      {"the later of two copies changed: undoing the rest would leave the game neither as it was nor modded",
       FileElement("move", "game", "a", "mod", "a.orig") + FileElement("copy", "mod", "new", "game", "x") +
           FileElement("copy", "mod", "new", "game", "y"),
       [&](const GameWorld& w) {
         rename(w.GameDir() + "/a", w.ModDir() + "/a.orig");
         std::filesystem::copy_file(w.ModDir() + "/new", w.GameDir() + "/x");
         WriteFile(w.GameDir() + "/y", "changed by the game");
       },
       "unrecognised", 1, 1, false},
      {"a copy the game deleted, before one still in place",
       FileElement("move", "game", "a", "mod", "a.orig") + FileElement("copy", "mod", "new", "game", "x") +
           FileElement("copy", "mod", "new", "game", "y"),
       [&](const GameWorld& w) {
         rename(w.GameDir() + "/a", w.ModDir() + "/a.orig");
         std::filesystem::copy_file(w.ModDir() + "/new", w.GameDir() + "/y");
       },
       "leftovers", 1, 0, true},
      // Never run, and also what a killed session leaves: swapping a game
      // file and a mod file through a temporary name.
      {"a fresh install that is also a staged swap",
       FileElement("move", "game", "a", "mod", "tmp") + FileElement("move", "mod", "new", "game", "a") +
           FileElement("move", "mod", "tmp", "mod", "new"),
       [](const GameWorld&) {}, "ambiguous", 0, 0, true},
      // Killed after the first move, and also what all four leave: the last
      // three swap two files through the name the first vacated. Undone as
      // four, the two files would trade places.
      {"a swap through a vacated name, killed before it began",
       FileElement("move", "game", "b", "mod", "b.orig") + FileElement("move", "game", "a", "game", "b") +
           FileElement("move", "mod", "new", "game", "a") + FileElement("move", "game", "b", "mod", "new"),
       [&](const GameWorld& w) { rename(w.GameDir() + "/b", w.ModDir() + "/b.orig"); }, "ambiguous", 1, 1, false},
      // The same names either way, but also the same files: undone as three
      // or as one, the game comes back as it was.
      {"a file moved away and back after an earlier move",
       FileElement("move", "game", "b", "mod", "b.orig") + FileElement("move", "game", "a", "mod", "t") +
           FileElement("move", "mod", "t", "game", "a"),
       [&](const GameWorld& w) { rename(w.GameDir() + "/b", w.ModDir() + "/b.orig"); }, "leftovers", 1, 0, true},
      // A mod that ships a file the game already has, or a player who copied
      // it in by hand: nothing tells it from a killed session's copy.
      {"a copy's destination that already holds the mod's bytes", FileElement("copy", "mod", "new", "game", "n"),
       [](const GameWorld& w) { std::filesystem::copy_file(w.ModDir() + "/new", w.GameDir() + "/n"); }, "ambiguous", 1,
       1, false},
      {"the later of two copies changed to other bytes of the same size",
       FileElement("move", "game", "a", "mod", "a.orig") + FileElement("copy", "mod", "new", "game", "x") +
           FileElement("copy", "mod", "new", "game", "y"),
       [&](const GameWorld& w) {
         rename(w.GameDir() + "/a", w.ModDir() + "/a.orig");
         std::filesystem::copy_file(w.ModDir() + "/new", w.GameDir() + "/x");
         WriteFile(w.GameDir() + "/y", kModBytesChangedInPlace);
       },
       "unrecognised", 1, 1, false},
      {"a later move done without an earlier one",
       FileElement("move", "game", "a", "mod", "a.orig") + FileElement("move", "mod", "new", "game", "n"),
       [&](const GameWorld& w) { rename(w.ModDir() + "/new", w.GameDir() + "/n"); }, "unrecognised", 1, 1, false},
  };
  for (const StateCase& test : cases) {
    SCOPED_TRACE(test.name);
    GameWorld world;
    WriteFile(world.GameDir() + "/a", "the game's a");
    WriteFile(world.GameDir() + "/b", "the game's b");
    WriteFile(world.ModDir() + "/new", kModBytes);
    world.WriteScript("<launcherscript><gamedir>" + XmlText(world.GameDir()) + "</gamedir><moddir>" +
                      XmlText(world.ModDir()) + "</moddir><modes><defaultmode>game</defaultmode></modes><files>" +
                      test.files + "</files></launcherscript>");
    const TreeSnapshot before = SnapshotTree(world.Root());
    test.session(world);
    const TreeSnapshot left = SnapshotTree(world.Root());

    Launch check{{"--json"}};
    check.cwd = world.Cwd();
    check.program = CheckPath();
    LaunchOutcome look = RunLauncher(check);
    EXPECT_EQ(look.exitCode, test.lookExit);
    EXPECT_TRUE(Contains(look.out, "\"state\":\"" + test.state + "\"")) << look.out;

    check.args = {"--restore"};
    LaunchOutcome restore = RunLauncher(check);
    EXPECT_EQ(restore.exitCode, test.restoreExit) << restore.out;
    if (test.backAsBefore) {
      EXPECT_TRUE(SameTree(SnapshotTree(world.Root()), before)) << restore.out;
    } else if (test.state == "unrecognised" || test.state == "ambiguous") {
      EXPECT_TRUE(SameTree(SnapshotTree(world.Root()), left)) << "nothing may be touched";
    }
  }
}

TEST(LeftoverStates, AChangedCopyLeavesEveryStepWhereItIsAndIsNamed) {
  GameWorld world;
  WriteFile(world.GameDir() + "/a", "the game's a");
  WriteFile(world.ModDir() + "/new", "the mod's file");
  world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(),
                                    FileElement("move", "game", "a", "mod", "a.orig") +
                                        FileElement("copy", "mod", "new", "game", "x") +
                                        FileElement("copy", "mod", "new", "game", "y")));
  std::filesystem::rename(world.GameDir() + "/a", world.ModDir() + "/a.orig");
  std::filesystem::copy_file(world.ModDir() + "/new", world.GameDir() + "/x");
  WriteFile(world.GameDir() + "/y", "changed by the game");
  const TreeSnapshot left = SnapshotTree(world.Root());
  LaunchOutcome restore = RunLauncher({.args = {"--restore"}, .cwd = world.Cwd(), .program = CheckPath()});
  EXPECT_TRUE(SameTree(SnapshotTree(world.Root()), left)) << restore.out;
  EXPECT_TRUE(Contains(restore.out, "the files are not as a killed session leaves them")) << restore.out;
  EXPECT_TRUE(
      Contains(restore.out, "copy 2  not in place  its destination exists but does not hold its source's bytes"))
      << restore.out;
}

}  // namespace

// Before any session, the usual pattern has a game file where a later step
// puts the mod's: that name is rightly occupied, and nothing is a leftover.
TEST(LeftoverStates, TheUsualPatternBeforeAnySessionIsClean) {
  const std::string patterns[] = {
      FileElement("move", "game", "a", "mod", "a.orig") + FileElement("copy", "mod", "new", "game", "a"),
      FileElement("move", "game", "a", "mod", "a.orig") + FileElement("move", "mod", "new", "game", "a"),
  };
  for (const std::string& files : patterns) {
    SCOPED_TRACE(files);
    GameWorld world;
    WriteFile(world.GameDir() + "/a", "the game's a");
    WriteFile(world.ModDir() + "/new", "the mod's file");
    world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(), files));
    const TreeSnapshot before = SnapshotTree(world.Root());
    LaunchOutcome look = RunLauncher({.args = {"--json"}, .cwd = world.Cwd(), .program = CheckPath()});
    EXPECT_TRUE(Contains(look.out, "\"state\":\"clean\"")) << look.out;
    LaunchOutcome restore = RunLauncher({.args = {"--restore"}, .cwd = world.Cwd(), .program = CheckPath()});
    EXPECT_TRUE(SameTree(SnapshotTree(world.Root()), before)) << restore.out;
  }
}

// Killed between publishing the copy of a move across file systems and
// deleting its source: both files hold the same bytes, and removing the
// destination (then undoing the earlier moves) brings everything back.
TEST(LeftoverStates, AMoveAcrossFileSystemsCutShortIsUndoneByRemovingItsDuplicate) {
  const std::unique_ptr<TempDir> other = TempDirOnOtherFileSystem();
  if (!other) GTEST_SKIP() << "no second file system";
  GameWorld world;
  WriteFile(world.GameDir() + "/a", "the game's a");
  WriteFile(other->Path() + "/far.bin", "far away");
  world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(),
                                    FileElement("move", "game", "a", "mod", "a.orig") +
                                        FileElement("move", "mod", other->Path() + "/far.bin", "game", "far.bin")));
  const TreeSnapshot gameBefore = SnapshotTree(world.Root()), otherBefore = SnapshotTree(other->Path());
  std::filesystem::rename(world.GameDir() + "/a", world.ModDir() + "/a.orig");
  std::filesystem::copy_file(other->Path() + "/far.bin", world.GameDir() + "/far.bin");

  LaunchOutcome look = RunLauncher({.args = {"--json"}, .cwd = world.Cwd(), .program = CheckPath()});
  EXPECT_TRUE(Contains(look.out, "\"state\":\"leftovers\",\"movesDone\":1,\"copiesDone\":0,\"cutShortMove\":1"))
      << look.out;
  LaunchOutcome restore = RunLauncher({.args = {"--restore"}, .cwd = world.Cwd(), .program = CheckPath()});
  EXPECT_EQ(restore.exitCode, 0) << restore.out;
  EXPECT_TRUE(SameTree(SnapshotTree(world.Root()), gameBefore)) << restore.out;
  EXPECT_TRUE(SameTree(SnapshotTree(other->Path()), otherBefore)) << restore.out;
}

// A copy killed before it published leaves its temporary file beside the
// destination, whatever state the steps are in: --restore removes it.
TEST(LeftoverStates, TheTemporaryFileOfACopyCutShortIsRemoved) {
  GameWorld world;
  WriteFile(world.ModDir() + "/new", "the mod's file");
  world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(), FileElement("copy", "mod", "new", "game", "x")));
  const TreeSnapshot before = SnapshotTree(world.Root());
  WriteFile(world.GameDir() + "/.vantor-copy-Ab12Cd", "the mod's fi");

  LaunchOutcome look = RunLauncher({.args = {"--json"}, .cwd = world.Cwd(), .program = CheckPath()});
  EXPECT_TRUE(Contains(look.out, "\"temporaries\":[\"" + world.GameDir() + "/.vantor-copy-Ab12Cd\"]")) << look.out;
  LaunchOutcome restore = RunLauncher({.args = {"--restore"}, .cwd = world.Cwd(), .program = CheckPath()});
  EXPECT_EQ(restore.exitCode, 0) << restore.out;
  EXPECT_TRUE(SameTree(SnapshotTree(world.Root()), before)) << restore.out;
}

// After a kill, a moved file's name in the game is gone with it; the script
// may write it in other letters than the disk had. Where a copy took the
// vacated name, it carries the original name, and the file goes back under
// it; where nothing does, it goes back under the name the script writes,
// and the restore says so for that file, also where the script's directory
// was found in other letters.
TEST(LeftoverStates, AMovedFileGoesBackUnderTheNameTheDiskStillShows) {
  const struct {
    const char* what;
    const char* directory;
    bool copyTakesTheName;
    const char* nameAfter;
  } cases[] = {{"a copy took the name", "data", true, "Tex.DDS"},
               {"nothing took the name", "data", false, "tex.dds"},
               {"nothing took the name; the directory in other letters", "DATA", false, "tex.dds"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameWorld world;
    WriteFile(world.GameDir() + "/data/Tex.DDS", "the game's texture");
    WriteFile(world.ModDir() + "/tex.dds", "the mod's texture");
    const std::string written = std::string(c.directory) + "/tex.dds";
    std::string files = FileElement("move", "game", written, "mod", "backup.dds");
    if (c.copyTakesTheName) files += FileElement("copy", "mod", "tex.dds", "game", written);
    world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(), files));
    // As the launcher left it: each name resolved on disk before the steps.
    std::filesystem::rename(world.GameDir() + "/data/Tex.DDS", world.ModDir() + "/backup.dds");
    if (c.copyTakesTheName) std::filesystem::copy_file(world.ModDir() + "/tex.dds", world.GameDir() + "/data/Tex.DDS");

    LaunchOutcome restore = RunLauncher({.args = {"--restore"}, .cwd = world.Cwd(), .program = CheckPath()});
    EXPECT_EQ(ReadFile(world.GameDir() + "/data/" + c.nameAfter), "the game's texture") << restore.out;
    EXPECT_EQ(Contains(restore.out, "went back under the name the script writes"), !c.copyTakesTheName) << restore.out;
  }
}

// A move vacates a name, a later move fills it with the name written in
// other letters, and a third takes that file on: killed after all three,
// the chain is recognised through the letter case and undone exactly.
TEST(LeftoverStates, AChainOfMovesThroughOneNameInOtherLettersIsRecognised) {
  GameWorld world;
  WriteFile(world.GameDir() + "/Tex.dds", "the game's texture");
  WriteFile(world.ModDir() + "/new.dds", "the mod's texture");
  world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(),
                                    FileElement("move", "game", "Tex.dds", "mod", "orig.dds") +
                                        FileElement("move", "mod", "new.dds", "game", "TEX.DDS") +
                                        FileElement("move", "game", "tex.dds", "mod", "taken.dds")));
  const TreeSnapshot before = SnapshotTree(world.Root());
  // As the launcher leaves it: every name was resolved on disk before the steps.
  std::filesystem::rename(world.GameDir() + "/Tex.dds", world.ModDir() + "/orig.dds");
  std::filesystem::rename(world.ModDir() + "/new.dds", world.GameDir() + "/Tex.dds");
  std::filesystem::rename(world.GameDir() + "/Tex.dds", world.ModDir() + "/taken.dds");

  LaunchOutcome look = RunLauncher({.args = {"--json"}, .cwd = world.Cwd(), .program = CheckPath()});
  EXPECT_TRUE(Contains(look.out, "\"state\":\"leftovers\",\"movesDone\":3")) << look.out;
  LaunchOutcome restore = RunLauncher({.args = {"--restore"}, .cwd = world.Cwd(), .program = CheckPath()});
  EXPECT_EQ(restore.exitCode, 0) << restore.out;
  EXPECT_TRUE(SameTree(SnapshotTree(world.Root()), before)) << restore.out;
}

// States a session killed while the game runs leaves, found by the
// differential runs, which the judgement once did not recognise or the
// restore put back under other names: a name taken on in other letters, a
// directory moved with what an earlier move put in it, the same moved twice,
// a file taken out of a moved directory whose name a later step fills, and a
// directory moved into a name an earlier move vacated, written with a
// separator after it.
TEST(LeftoverStates, WhatAKillDuringTheGameLeavesIsRestored) {
  auto rename = [](const std::string& from, const std::string& to) { std::filesystem::rename(from, to); };
  const struct {
    const char* name;
    std::string files;
    std::function<void(const GameWorld&)> session;  // every step done
  } cases[] = {
      // The launcher finds names without regard to letter case, and so does
      // the judgement.
      {"a move taking, in other letters, what an earlier move put in place",
       FileElement("move", "mod", "new", "game", "N.txt") + FileElement("move", "game", "n.TXT", "mod", "moved"),
       [&](const GameWorld& w) { rename(w.ModDir() + "/new", w.ModDir() + "/moved"); }},
      // Undoing the directory's move takes along what an earlier move put in
      // it.
      {"a directory moved with what an earlier move put in it",
       FileElement("move", "game", "a", "mod", "box/a") + FileElement("move", "mod", "box", "game", "box"),
       [&](const GameWorld& w) {
         rename(w.GameDir() + "/a", w.ModDir() + "/box/a");
         rename(w.ModDir() + "/box", w.GameDir() + "/box");
       }},
      // Undone, the second move puts the directory back where the first
      // left it, which is where the first must find it.
      {"a directory moved twice with what an earlier move put in it",
       FileElement("move", "game", "a", "mod", "box/a") + FileElement("move", "mod", "box", "game", "box") +
           FileElement("move", "game", "box", "mod", "far"),
       [&](const GameWorld& w) {
         rename(w.GameDir() + "/a", w.ModDir() + "/box/a");
         rename(w.ModDir() + "/box", w.GameDir() + "/box");
         rename(w.GameDir() + "/box", w.ModDir() + "/far");
       }},
      // The plan never read a name inside a directory the session moved in:
      // a later step's file there carries its own spelling, not the name
      // of the file taken out.
      {"a file taken out of a directory moved in, its name filled in other letters",
       FileElement("move", "mod", "box", "game", "box") + FileElement("move", "game", "box/f", "mod", "out") +
           FileElement("move", "mod", "new", "game", "box/F"),
       [&](const GameWorld& w) {
         rename(w.ModDir() + "/box", w.GameDir() + "/box");
         rename(w.GameDir() + "/box/f", w.ModDir() + "/out");
         rename(w.ModDir() + "/new", w.GameDir() + "/box/F");
       }},
      // What the directory held when it was moved into the vacated name is
      // where it is now, not in the directory put back there later.
      {"a directory moved into a name an earlier move vacated, with what an earlier move put in it",
       FileElement("move", "mod", "new", "game", "sub/new") + FileElement("move", "mod", "box", "game", "box") +
           FileElement("move", "game", "sub", "mod", "BOX"),
       [&](const GameWorld& w) {
         rename(w.ModDir() + "/new", w.GameDir() + "/sub/new");
         rename(w.ModDir() + "/box", w.GameDir() + "/box");
         rename(w.GameDir() + "/sub", w.ModDir() + "/box");
       }},
      // "new/" and "new" name one entry once the directory's move is undone.
      {"a directory moved into a vacated name written with a separator after it",
       FileElement("move", "mod", "new", "mod", "box/new") + FileElement("move", "mod", "box/", "mod", "new/"),
       [&](const GameWorld& w) {
         rename(w.ModDir() + "/new", w.ModDir() + "/box/new");
         rename(w.ModDir() + "/box", w.ModDir() + "/new");
       }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    GameWorld world;
    WriteFile(world.GameDir() + "/a", "the game's a");
    WriteFile(world.ModDir() + "/new", kModBytes);
    WriteFile(world.ModDir() + "/box/f", "the mod's f");
    std::filesystem::create_directories(world.GameDir() + "/sub");
    world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(), test.files));
    const TreeSnapshot before = SnapshotTree(world.Root());
    test.session(world);
    LaunchOutcome look = RunLauncher({.args = {"--json"}, .cwd = world.Cwd(), .program = CheckPath()});
    EXPECT_TRUE(Contains(look.out, "\"state\":\"leftovers\"")) << look.out;
    LaunchOutcome restore = RunLauncher({.args = {"--restore"}, .cwd = world.Cwd(), .program = CheckPath()});
    EXPECT_TRUE(SameTree(SnapshotTree(world.Root()), before)) << restore.out;
  }
}

// The game's file moved aside, the mod's moved into its name, and then a
// file put where the mod's must return: the note is move 2's, whose way
// back is taken, not move 1's.
TEST(LeftoverStates, TheNoteNamesTheMoveWhoseWayBackIsTaken) {
  GameWorld world;
  WriteFile(world.GameDir() + "/x", "the game's x");
  WriteFile(world.ModDir() + "/new", "the mod's x");
  world.WriteScript(ScriptWithFiles(
      world.GameDir(), world.ModDir(),
      FileElement("move", "game", "x", "mod", "x.bak") + FileElement("move", "mod", "new", "game", "x")));
  std::filesystem::rename(world.GameDir() + "/x", world.ModDir() + "/x.bak");
  std::filesystem::rename(world.ModDir() + "/new", world.GameDir() + "/x");
  WriteFile(world.ModDir() + "/new", "something else");
  const TreeSnapshot left = SnapshotTree(world.Root());

  LaunchOutcome look = RunLauncher({.args = {"--json"}, .cwd = world.Cwd(), .program = CheckPath()});
  EXPECT_TRUE(Contains(look.out, "\"state\":\"unrecognised\"")) << look.out;
  EXPECT_TRUE(Contains(look.out, "{\"method\":\"move\",\"index\":0,\"done\":false,\"note\":\"\"}")) << look.out;
  EXPECT_TRUE(Contains(look.out,
                       "{\"method\":\"move\",\"index\":1,\"done\":false,\"note\":\"its source holds a file, "
                       "where the file at its destination must return\"}"))
      << look.out;
  RunLauncher({.args = {"--restore"}, .cwd = world.Cwd(), .program = CheckPath()});
  EXPECT_TRUE(SameTree(SnapshotTree(world.Root()), left));
}
