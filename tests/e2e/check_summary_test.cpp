// vantor-check on a mod of a real size: thousands of steps. Its report opens
// with a summary a person reads whole: a few lines, whatever the size, with
// the verdict's reasons and what to do in it; every step only with
// --verbose.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include "tests/e2e/game_fixture.h"
#include "tests/support/text.h"

namespace {

constexpr int kPairs = 3000;  // a move aside and a copy in its place: 6000 steps
constexpr size_t kSummaryLines = 30;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The index of the first line that starts with `start`; the number of lines
// when none does.
size_t LineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(start, 0) == 0) return i;
  return lines.size();
}

// The usual pattern, many times over: each game file moved aside into the
// mod, the mod's file copied into its place.
class LargeMod {
 public:
  LargeMod() {
    std::filesystem::create_directories(world.GameDir() + "/data");
    std::filesystem::create_directories(world.ModDir() + "/files");
    std::filesystem::create_directories(world.ModDir() + "/aside");
    std::string files;
    for (int i = 0; i < kPairs; ++i) {
      const std::string name = "t" + std::to_string(i) + ".txt";
      WriteFile(world.GameDir() + "/data/" + name, "the game's " + name);
      WriteFile(world.ModDir() + "/files/" + name, "the mod's " + name);
      files += FileElement("move", "game", "data\\" + name, "mod", "aside\\" + name) + "\n" +
               FileElement("copy", "mod", "files\\" + name, "game", "data\\" + name) + "\n";
    }
    world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(), "\n" + files));
  }

  // A session whose launcher was killed while the game played.
  void KilledWhilePlaying() const {
    EXPECT_EQ(world.Run({.env = {{"FAKE_GAME_KILL_LAUNCHER", "1"}}}).killedBy, SIGKILL);
    WaitUntilNoSessionRuns();
  }

  LaunchOutcome Check(std::vector<std::string> args = {}) const {
    return RunLauncher({.args = std::move(args), .cwd = world.Cwd(), .program = CheckPath()});
  }

  GameWorld world;
};

TEST(CheckSummary, AKilledSessionOfALargeModIsSummedUpFirstAndShort) {
  LargeMod mod;
  mod.KilledWhilePlaying();
  const LaunchOutcome check = mod.Check();
  EXPECT_EQ(check.exitCode, 1);
  const std::vector<std::string> lines = Lines(check.out);
  EXPECT_LT(lines.size(), kSummaryLines) << check.out;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Script    default.xml: valid");
  EXPECT_EQ(LineStarting(lines, "Steps     "), 4u) << check.out;
  EXPECT_TRUE(Contains(check.out, "Steps     6000 steps (3000 moves, then 3000 copies): 6000 would fail\n"))
      << check.out;
  EXPECT_TRUE(Contains(check.out, " was cut short with 3000 moves and 3000 copies in place\n")) << check.out;
  EXPECT_TRUE(
      Contains(check.out, "\nNot ready: a session of this game is not put back yet; 6000 of 6000 steps would fail\n"))
      << check.out;
  EXPECT_TRUE(Contains(check.out, "\n    vantor-check -f default.xml --restore\n")) << check.out;
  EXPECT_TRUE(Contains(check.out, "  destination already exists: 6000\n")) << check.out;
  EXPECT_TRUE(Contains(check.out, "    and 5997 more\n")) << check.out;

  // With --verbose the same summary comes first, then every step.
  const LaunchOutcome verbose = mod.Check({"--verbose"});
  const std::vector<std::string> all = Lines(verbose.out);
  EXPECT_GT(all.size(), 6000u);
  ASSERT_GE(all.size(), lines.size());
  EXPECT_TRUE(std::equal(lines.begin(), lines.end() - 1, all.begin())) << "the summary comes first";
  EXPECT_TRUE(Contains(verbose.out, "  6000  copy 3000  destination already exists")) << "every step";
  EXPECT_EQ(all.back(), lines[LineStarting(lines, "Not ready: ")]) << "the verdict comes last again";

  const LaunchOutcome restore = mod.Check({"--restore"});
  EXPECT_EQ(restore.exitCode, 0) << restore.out;
  EXPECT_LT(Lines(restore.out).size(), kSummaryLines) << restore.out;
  EXPECT_TRUE(Contains(restore.out, "\nRestore\n  6000 undo steps done")) << restore.out;
  EXPECT_TRUE(Contains(restore.out, "\nReady: every step would succeed")) << restore.out;
}

TEST(CheckSummary, ALargeModReadyToPlayTakesAFewLines) {
  LargeMod mod;
  const LaunchOutcome check = mod.Check();
  EXPECT_EQ(check.exitCode, 0) << check.out;
  const std::vector<std::string> lines = Lines(check.out);
  EXPECT_LT(lines.size(), kSummaryLines) << check.out;
  EXPECT_LT(LineStarting(lines, "Ready: every step would succeed"), lines.size()) << check.out;
}

}  // namespace
