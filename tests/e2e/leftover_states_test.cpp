// States of the disk built by hand, as a session could leave them or not:
// vantor-check restores exactly the ones a killed session leaves, and leaves
// every other one alone, without ever replacing a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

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

// Known faults, found by the differential runs: states a session killed
// while the game runs leaves, which the judgement does not recognise, so
// --restore touches nothing. Each row passes once its fault is mended.
TEST(LeftoverStates, DISABLED_WhatAKillDuringTheGameLeavesIsRestored) {
  auto rename = [](const std::string& from, const std::string& to) { std::filesystem::rename(from, to); };
  const struct {
    const char* name;
    std::string files;
    std::function<void(const GameWorld&)> session;  // every step done
  } cases[] = {
      // Seeds 300023, 300099, 300224: the judgement compares names exactly,
      // where the launcher finds them without regard to letter case.
      {"a move taking, in other letters, what an earlier move put in place",
       FileElement("move", "mod", "new", "game", "N.txt") + FileElement("move", "game", "n.TXT", "mod", "moved"),
       [&](const GameWorld& w) { rename(w.ModDir() + "/new", w.ModDir() + "/moved"); }},
      // Seeds 900060, 900130, 900336: undoing the directory's move does not
      // take along, in the judgement's view, what an earlier move put in it.
      {"a directory moved with what an earlier move put in it",
       FileElement("move", "game", "a", "mod", "box/a") + FileElement("move", "mod", "box", "game", "box"),
       [&](const GameWorld& w) {
         rename(w.GameDir() + "/a", w.ModDir() + "/box/a");
         rename(w.ModDir() + "/box", w.GameDir() + "/box");
       }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    GameWorld world;
    WriteFile(world.GameDir() + "/a", "the game's a");
    WriteFile(world.ModDir() + "/new", kModBytes);
    std::filesystem::create_directories(world.ModDir() + "/box");
    world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(), test.files));
    const TreeSnapshot before = SnapshotTree(world.Root());
    test.session(world);
    LaunchOutcome look = RunLauncher({.args = {"--json"}, .cwd = world.Cwd(), .program = CheckPath()});
    EXPECT_TRUE(Contains(look.out, "\"state\":\"leftovers\"")) << look.out;
    LaunchOutcome restore = RunLauncher({.args = {"--restore"}, .cwd = world.Cwd(), .program = CheckPath()});
    EXPECT_TRUE(SameTree(SnapshotTree(world.Root()), before)) << restore.out;
  }
}
