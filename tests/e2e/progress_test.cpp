// Feedback on long work: once applying or the undo has run for a while, a
// window shows how far it has come (with Cancel), or without a display a line
// on the terminal; it is gone before the game starts and before the last
// messages, and short sessions show nothing. VANTOR_PROGRESS_DELAY_MS=0 makes
// every session long enough to show it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include "tests/e2e/game_fixture.h"
#include "tests/e2e/own_display.h"
#include "tests/e2e/storm_support.h"
#include "tests/e2e/terminal_run.h"
#include "tests/support/file_tree.h"
#include "tests/support/text.h"

namespace {

const std::map<std::string, std::string> kShowAtOnce = {{"VANTOR_PROGRESS_DELAY_MS", "0"}};

// A mod of `count` small files, every other one moved into the game and the
// rest copied; `options` goes to the fake game as FAKE_GAME_* variables.
class ProgressWorld {
 public:
  explicit ProgressWorld(int count) {
    std::string files;
    for (int i = 0; i < count; ++i) {
      const std::string name = "texture" + std::to_string(i) + ".dds";
      WriteFile(world.ModDir() + "/textures/" + name, "texture " + std::to_string(i));
      files += FileElement(i % 2 ? "copy" : "move", "mod", "textures/" + name, "game", "data/" + name);
    }
    std::filesystem::create_directories(GameData());
    world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(), files));
    before = Snapshot();
  }

  std::string GameData() const { return world.GameDir() + "/data"; }
  std::map<std::string, TreeSnapshot> Snapshot() const {
    return {{"game", SnapshotTree(world.GameDir())}, {"mod", SnapshotTree(world.ModDir())}};
  }
  bool GameRan() const { return Contains(world.Record(), "cwd="); }

  GameWorld world;
  std::map<std::string, TreeSnapshot> before;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each on a display of its own, since tests look for the window by its
// title and click it, and other tests' windows come and go meanwhile.
class ProgressWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!m_display.Started()) GTEST_SKIP() << "Xvfb missing";
    if (!HaveDisplay()) GTEST_SKIP() << "no display: run the suite under xvfb-run";
  }

 private:
  OwnDisplay m_display;
};

bool HaveXdotool() { return !CommandOutput("command -v xdotool").empty(); }

// The probe build notes each appearance of a window in the file the game
// writes to, so the order of window and game is plain: the window comes up
// while applying, is gone when the game starts, and comes up again for the
// undo. The game itself looks at the screen as it starts: no window of the
// launcher's is there.
TEST_F(ProgressWindow, ComesUpForEachLongPassAndIsGoneBeforeTheGameStarts) {
  ProgressWorld session(6);
  const std::string seen = session.world.Root() + "/windows seen by the game";
  if (HaveXdotool()) {
    session.world.InstallGame(session.world.GameDir() + "/fake game");
    WriteFileWithMode(session.world.GameDir() + "/game",
                      "#!/bin/sh\nxdotool search --onlyvisible --name '^Vantor$' >\"" + seen +
                          "\"\nexec \"$(dirname \"$0\")/fake game\" \"$@\"\n",
                      0755);
    session.before = session.Snapshot();
  }
  std::map<std::string, std::string> env = kShowAtOnce;
  env["VANTOR_WINDOW_RECORD"] = session.world.RecordPath();
  LaunchOutcome run = session.world.Run({.env = env, .withDisplay = true});
  if (HaveXdotool()) {
    EXPECT_TRUE(PathExists(seen)) << "the game looked";
    EXPECT_EQ(ReadFile(seen), "") << "a window on screen while the game runs";
  }
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.dialogs.empty());
  const std::vector<std::string> record = Lines(session.world.Record());
  ASSERT_GE(record.size(), 5u) << session.world.Record();
  EXPECT_EQ(record[0], "window shown: Vantor [Cancel]");
  EXPECT_EQ(record[1], "window hidden: Vantor");
  EXPECT_EQ(record[2].rfind("arg[0]=", 0), 0u) << "the game ran next";
  EXPECT_EQ(record[record.size() - 2], "window shown: Vantor")
      << "the undo, which cannot be cancelled, offers no Cancel";
  EXPECT_EQ(record.back(), "window hidden: Vantor");
  EXPECT_EQ(session.Snapshot(), session.before);
}

// Taking the window's events never shows the run's messages early: a failed
// step's message comes after the window has gone for the last time.
TEST_F(ProgressWindow, MessagesStillWaitForTheEndOfTheRun) {
  ProgressWorld session(6);
  WriteFile(session.GameData() + "/texture5.dds", "the player's own texture");
  session.before = session.Snapshot();
  std::map<std::string, std::string> env = kShowAtOnce;
  env["VANTOR_WINDOW_RECORD"] = env["VANTOR_DIALOG_RECORD"] = session.world.RecordPath();
  LaunchOutcome run = session.world.Run({.env = env, .withDisplay = true});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(session.GameRan());
  const std::vector<std::string> record = Lines(session.world.Record());
  ASSERT_GE(record.size(), 6u) << session.world.Record();
  const std::vector<std::string> windows(record.begin(), record.begin() + 4);
  EXPECT_EQ(windows, std::vector<std::string>({"window shown: Vantor [Cancel]", "window hidden: Vantor",
                                               "window shown: Vantor", "window hidden: Vantor"}));
  EXPECT_EQ(record[4], "box");
  EXPECT_EQ(record[5], "title: Vantor Error");
  EXPECT_EQ(session.Snapshot(), session.before);
}

// The delay as shipped: a session of a few files is over long before a
// second has passed.
TEST_F(ProgressWindow, AShortSessionShowsNothing) {
  ProgressWorld session(4);
  LaunchOutcome run =
      session.world.Run({.env = {{"VANTOR_WINDOW_RECORD", session.world.RecordPath()}}, .withDisplay = true});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(session.GameRan());
  EXPECT_FALSE(Contains(session.world.Record(), "window")) << session.world.Record();
  EXPECT_EQ(session.Snapshot(), session.before);
}

// The value of `name` in the shell assignments xdotool prints.
int ShellValue(const std::string& assignments, const std::string& name) {
  for (const std::string& line : Lines(assignments))
    if (line.rfind(name + "=", 0) == 0) return std::atoi(line.c_str() + name.size() + 1);
  return -1;
}

// Starts the launcher with `env` on a big mod and catches it while it
// applies: stopped with SIGSTOP after a few steps, then handed to `caught`,
// which lets it go on and finishes it. A loaded machine can let the launcher
// finish applying before it is caught; it is tried again then, with a
// bigger mod.
void CatchWhileApplying(std::map<std::string, std::string> env, bool withDisplay,
                        const std::function<void(ProgressWorld&, RunningLauncher&)>& caught) {
  for (int attempt = 0, count = 3000; attempt < 3; ++attempt, count *= 2) {
    ProgressWorld session(count);
    DirectoryWatch steps;
    steps.Watch(session.GameData());
    env["FAKE_GAME_RECORD"] = session.world.RecordPath();
    RunningLauncher running = StartLauncher({.cwd = session.world.Cwd(), .env = env, .withDisplay = withDisplay});
    ASSERT_TRUE(steps.WaitUntil([](const std::vector<DirectoryEvent>& seen) { return seen.size() >= 3; }, 30000));
    if (!Freeze(running.pid) || session.GameRan()) {
      Thaw(running.pid);
      FinishLauncher(running);
      EXPECT_LT(attempt, 2) << "never caught while applying";
      continue;
    }
    caught(session, running);
    return;
  }
}

// Cancel clicked the way a player clicks it. The launcher is caught while
// applying, the click is made then and reaches it once it goes on: applying
// stops, everything is undone and the game never starts.
TEST_F(ProgressWindow, CancelStopsTheSessionAndPutsEverythingBack) {
  if (!HaveXdotool()) GTEST_SKIP() << "xdotool missing";
  CatchWhileApplying({{"VANTOR_PROGRESS_DELAY_MS", "0"}}, true, [](ProgressWorld& session, RunningLauncher& running) {
    const std::string pid = std::to_string(running.pid);
    std::string window = CommandOutput("xdotool search --onlyvisible --pid " + pid + " --name '^Vantor$' | head -n 1");
    window = window.substr(0, window.find('\n'));
    EXPECT_FALSE(window.empty()) << "no window titled Vantor while applying";
    if (!window.empty()) {
      // Cancel sits at the bottom right, 12 pixels from the edges.
      const std::string geometry = CommandOutput("xdotool getwindowgeometry --shell " + window);
      const int x = ShellValue(geometry, "WIDTH") - 12 - 20, y = ShellValue(geometry, "HEIGHT") - 12 - 12;
      CommandOutput("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                    " click 1");
    }
    Thaw(running.pid);
    LaunchOutcome run = FinishLauncher(running);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.dialogs.size(), 1u) << "the player is told what became of the session";
    EXPECT_TRUE(run.dialogs[0].isMessageBox);
    EXPECT_EQ(run.dialogs[0].title, "Vantor");
    EXPECT_EQ(run.dialogs[0].icon, "information");
    EXPECT_EQ(run.dialogs[0].message,
              "You cancelled the session: the game was not started, and its files are as they were before.");
    EXPECT_FALSE(session.GameRan()) << session.world.Record();
    EXPECT_EQ(session.Snapshot(), session.before);
  });
}

// Without a display, SIGTERM (or Ctrl-C) while the files are being put in
// place is the player's cancel: they are put back, and standard error says so.
TEST(CancelWithoutADisplay, ASignalWhileApplyingIsToldOnStandardError) {
  CatchWhileApplying({}, false, [](ProgressWorld& session, RunningLauncher& running) {
    kill(running.pid, SIGTERM);
    Thaw(running.pid);
    LaunchOutcome run = FinishLauncher(running);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err,
              "vantor: You cancelled the session: the game was not started, and its files are as they were before.\n");
    EXPECT_FALSE(session.GameRan()) << session.world.Record();
    EXPECT_EQ(session.Snapshot(), session.before);
  });
}

// On a terminal the line comes up, and once the run is over the screen shows
// exactly what standard error holds when it is a file: the line left nothing
// behind, before the game's own output or before the launcher's messages.
TEST(ProgressLine, OnATerminalItComesAndGoesLeavingNothingBehind) {
  const struct {
    const char* what;
    bool failingCopy;
    const char* showing;  // part of the line while applying
  } cases[] = {
      {"a session whose game writes to standard error", false, "/40: "},
      {"a session whose last copy fails, then a message", true, "/40: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgressWorld session(40);
    WriteFileWithMode(session.world.GameDir() + "/game",
                      "#!/bin/sh\necho \"the game's own output\" >&2\necho cwd= >> \"$FAKE_GAME_RECORD\"\n", 0755);
    if (c.failingCopy) WriteFile(session.GameData() + "/texture39.dds", "the player's own texture");
    const auto before = session.Snapshot();
    std::map<std::string, std::string> env = kShowAtOnce;
    env["FAKE_GAME_RECORD"] = session.world.RecordPath();

    const std::string onTerminal = RunOnTerminal({.cwd = session.world.Cwd(), .env = env});
    EXPECT_TRUE(Contains(onTerminal, c.showing)) << onTerminal;
    EXPECT_TRUE(Contains(onTerminal, "files put back")) << onTerminal;
    EXPECT_EQ(session.GameRan(), !c.failingCopy);
    EXPECT_EQ(session.Snapshot(), before);

    LaunchOutcome toFile = session.world.Run({.env = kShowAtOnce});
    EXPECT_FALSE(Contains(toFile.err, "/40: ")) << "nothing extra when standard error is no terminal";
    EXPECT_EQ(toFile.err, c.failingCopy ? "vantor: Failed to copy the file '" + session.world.ModDir() +
                                              "/textures/texture39.dds' to '" + session.GameData() +
                                              "/texture39.dds' (error 17: file exists)\n" + kNotStartedLine
                                        : "the game's own output\n");
    EXPECT_EQ(Screen(onTerminal), toFile.err) << onTerminal;
  }
}

}  // namespace
