// A session lasts for the game's whole life: until the program the launcher
// started and every program it started have ended, however they were
// started. What a game leaves running is named, and the player may stop
// waiting for it. `--` runs the player's own command (as Steam, Lutris and
// Heroic run one) instead of a mode's program.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/e2e/game_fixture.h"
#include "tests/e2e/own_display.h"
#include "tests/e2e/terminal_run.h"
#include "tests/e2e/usage_text.h"
#include "tests/support/file_tree.h"
#include "tests/support/text.h"

namespace {

const char kModTextures[] = "the mod's textures";

// A game and a mod that puts one file in: data/textures.txt, which the real
// game reads once it runs.
class GameLifetime : public ::testing::Test {
 protected:
  GameLifetime() {
    WriteFile(world.ModDir() + "/textures.txt", kModTextures);
    WriteFile(world.GameDir() + "/data/readme.txt", "the game's readme");
    world.InstallGame(RealGame());
    world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(),
                                      FileElement("copy", "mod", "textures.txt", "game", "data/textures.txt")));
    before = SnapshotTree(world.Root());
  }

  std::string RealGame() const { return world.GameDir() + "/bin/real game"; }
  std::string Textures() const { return world.GameDir() + "/data/textures.txt"; }

  // The mode's program: a shell script that runs `body` with $real naming
  // the real game, and notes its own end in the record.
  void WriteGameProgram(const std::string& body) {
    WriteFileWithMode(
        world.GameDir() + "/game",
        "#!/bin/sh\nreal=\"" + RealGame() + "\"\n" + body + "\necho 'program ended' >>\"" + world.RecordPath() + "\"\n",
        0755);
    before = SnapshotTree(world.Root());
  }

  std::map<std::string, std::string> GameEnv() const {
    return {{"FAKE_GAME_LOOK", Textures()}, {"FAKE_GAME_RECORD", world.RecordPath()}};
  }

  void ExpectLeftAsFound() {
    std::remove(world.RecordPath().c_str());
    EXPECT_TRUE(SameTree(SnapshotTree(world.Root()), before));
  }

  GameWorld world;
  TreeSnapshot before;
};

// The real game reads the mod's file after the program that started it has
// ended, whatever way it was started; then everything is put back.
TEST_F(GameLifetime, TheFilesStayUntilTheRealGameEnds) {
  const struct {
    const char* how;
    const char* body;
  } starts[] = {
      {"in the background", "(sleep 0.3; exec \"$real\") &"},
      {"in a session of its own", "setsid -f sh -c 'sleep 0.3; exec \"$0\"' \"$real\""},
      {"through a chain of launchers that exit", "sh -c '(sh -c \"sleep 0.3; exec \\\"$0\\\"\" \"$0\" &)' \"$real\""},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.how);
    WriteGameProgram(start.body);
    const LaunchOutcome run = world.Run({.env = GameEnv()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    const std::string record = world.Record();
    const size_t programEnded = record.find("program ended\n");
    const size_t looked = record.find("file " + Textures() + "=" + kModTextures + "\n");
    EXPECT_NE(programEnded, std::string::npos) << record;
    EXPECT_NE(looked, std::string::npos) << record;
    EXPECT_LT(programEnded, looked) << "the real game looked after its launcher had gone";
    ExpectLeftAsFound();
  }
}

// The end of the session, asked for with SIGTERM, reaches the real game in
// its own session too; then the files go back.
TEST_F(GameLifetime, ASignalReachesTheRealGame) {
  WriteGameProgram("setsid -f \"$real\"");
  std::map<std::string, std::string> env = GameEnv();
  env["FAKE_GAME_SLEEP_MS"] = "20000";
  RunningLauncher running = StartLauncher({.cwd = world.Cwd(), .env = env});
  for (int i = 0; i < 500 && !Contains(world.Record(), "cwd="); ++i) usleep(10000);
  ASSERT_TRUE(Contains(world.Record(), "cwd=")) << "the real game never ran";
  kill(running.pid, SIGTERM);
  const auto start = std::chrono::steady_clock::now();
  const LaunchOutcome run = FinishLauncher(running);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "the real game was not told";
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(Contains(world.Record(), "slept")) << "the real game ended by the signal";
  ExpectLeftAsFound();
}

// A program the game leaves behind, on a terminal: the line names it, and
// Ctrl-C stops the wait; it goes on running, the files go back.
TEST_F(GameLifetime, OnATerminalCtrlCStopsWaitingForWhatTheGameLeft) {
  const std::string pidFile = world.Root() + "/reporter.pid";
  WriteGameProgram("sh -c 'echo $$ >\"" + pidFile + "\"; exec sleep 60' &");
  const std::string onTerminal =
      RunOnTerminal({.cwd = world.Cwd(),
                     .env = {{"VANTOR_PROGRESS_DELAY_MS", "200"}, {"FAKE_GAME_RECORD", world.RecordPath()}},
                     .interruptOn = "Ctrl-C"});
  const pid_t reporter = std::atoi(ReadFile(pidFile).c_str());
  std::remove(pidFile.c_str());
  EXPECT_GT(reporter, 0);
  EXPECT_EQ(kill(reporter, 0), 0) << "still running after the session";
  kill(reporter, SIGKILL);
  EXPECT_TRUE(Contains(onTerminal,
                       "vantor: waiting for sleep " + std::to_string(reporter) + "; Ctrl-C puts the files back now"))
      << onTerminal;
  EXPECT_EQ(Screen(onTerminal), "") << "the line is gone";
  ExpectLeftAsFound();
}

// Short-lived helpers never show a window; the wait for them is silent.
TEST_F(GameLifetime, AHelperThatEndsSoonShowsNothing) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display: run the suite under xvfb-run";
  WriteGameProgram("(sleep 0.3) &");
  const std::string windows = world.Root() + "/windows";
  const LaunchOutcome run = world.Run({.env = {{"VANTOR_WINDOW_RECORD", windows}}, .withDisplay = true});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.dialogs.empty());
  EXPECT_FALSE(PathExists(windows)) << ReadFile(windows);
  std::remove(windows.c_str());
  ExpectLeftAsFound();
}

// With a display, the window names what the game left; its one button puts
// the files back at once, clicked as a player clicks it, and the program
// goes on running.
TEST_F(GameLifetime, TheWindowsButtonPutsTheFilesBackNow) {
  OwnDisplay display;
  if (!display.Started()) GTEST_SKIP() << "Xvfb missing";
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool missing";
  const std::string pidFile = world.Root() + "/reporter.pid";
  WriteGameProgram("sh -c 'echo $$ >\"" + pidFile + "\"; exec sleep 60' &");
  RunningLauncher running =
      StartLauncher({.cwd = world.Cwd(),
                     .env = {{"VANTOR_PROGRESS_DELAY_MS", "0"}, {"FAKE_GAME_RECORD", world.RecordPath()}},
                     .withDisplay = true,
                     .program = LauncherPath()});
  // The progress window bears the same title; the one to click comes only
  // after the mode's program has ended.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!Contains(world.Record(), "program ended") && std::chrono::steady_clock::now() < giveUp) usleep(20000);
  std::string window;
  while (window.empty() && std::chrono::steady_clock::now() < giveUp) {
    window = CommandOutput("xdotool search --onlyvisible --name '^Vantor$' 2>/dev/null | head -n 1");
    if (window.empty()) usleep(20000);
  }
  ASSERT_FALSE(window.empty()) << "no window";
  window.pop_back();
  EXPECT_TRUE(PathExists(Textures())) << "the mod's file is still in place while the program runs";
  // The button sits at the bottom right, 12 pixels from the edges.
  CommandOutput("eval $(xdotool getwindowgeometry --shell " + window + "); xdotool mousemove --window " + window +
                " $((WIDTH - 60)) $((HEIGHT - 24)) click 1");
  const LaunchOutcome run = FinishLauncher(running);
  const pid_t reporter = std::atoi(ReadFile(pidFile).c_str());
  std::remove(pidFile.c_str());
  EXPECT_EQ(kill(reporter, 0), 0) << "still running after the session";
  kill(reporter, SIGKILL);
  EXPECT_EQ(run.exitCode, 0);
  ExpectLeftAsFound();
}

// `vantor -- <command>`: the command runs with its arguments exactly as
// received, is waited for like a game, and the files go back.
TEST_F(GameLifetime, ThePlayersCommandRunsInsteadOfTheModesProgram) {
  const LaunchOutcome run =
      world.Run({.args = {"--", RealGame(), "two words", "it's \"quoted\"", "", "-m", "--"}, .env = GameEnv()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(world.Record().substr(0, world.Record().find("cwd=")),
            "arg[0]=" + RealGame() + "\narg[1]=two words\narg[2]=it's \"quoted\"\narg[3]=\narg[4]=-m\narg[5]=--\n");
  EXPECT_TRUE(Contains(world.Record(), "file " + Textures() + "=" + kModTextures)) << world.Record();
  ExpectLeftAsFound();
}

// A command named without a "/" is found on PATH, as a shell finds it; one
// found nowhere is reported, and nothing is left in place.
TEST_F(GameLifetime, ACommandIsLookedUpOnThePath) {
  const std::string bin = world.Root() + "/bin";
  world.InstallGame(bin + "/wrapper-tool");
  before = SnapshotTree(world.Root());
  LaunchOutcome run = world.Run({.args = {"--", "wrapper-tool", "x"}, .env = {{"PATH", bin + ":/usr/bin:/bin"}}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Contains(world.Record(), "arg[0]=" + bin + "/wrapper-tool\narg[1]=x\n")) << world.Record();
  ExpectLeftAsFound();
  run = world.Run({.args = {"--", "no-such-tool", "a b"}});
  EXPECT_EQ(run.err, "vantor: Execution of command 'no-such-tool 'a b'' failed (error 2: no such file or directory)\n" +
                         std::string(kNotStartedLine));
  ExpectLeftAsFound();
}

// -m and -p choose what "--" replaces; "--" needs a command. Each mistake
// stops start-up as a wrong option does, with the usage.
TEST_F(GameLifetime, ModeAndOptionsDoNotGoWithACommand) {
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"-m", "edit", "--", "/bin/true"},
       "Option 'm' cannot be used with '--': the command after '--' runs instead of a mode's program."},
      {{"--", "/bin/true", "-p"}, ""},
      {{"-p", "-fullscreen", "--", "/bin/true"},
       "Option 'p' cannot be used with '--': give the game's options to the command after '--'."},
      {{"-f", "default.xml", "--"}, "A command to run must follow '--'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const LaunchOutcome run = world.Run({.args = c.args});
    EXPECT_EQ(run.exitCode, c.error.empty() ? 0 : 255);
    EXPECT_EQ(run.err, c.error.empty() ? "" : c.error + "\n" + kUsage);
  }
  // -p's value may be "--" itself.
  const LaunchOutcome run = world.Run({.args = {"-p", "--"}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Contains(world.Record(), "arg[1]=--\n")) << world.Record();
}

}  // namespace
