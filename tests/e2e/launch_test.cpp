// A complete run without mod files: mode selection, the game's arguments and
// directory, games that cannot start, and games that fail.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/e2e/game_fixture.h"
#include "tests/support/text.h"

namespace {

std::string Script(const std::string& gamedir, const std::string& defaultMode, const std::string& modes = "") {
  return "<launcherscript><gamedir>" + XmlText(gamedir) + "</gamedir><modes><defaultmode>" + XmlText(defaultMode) +
         "</defaultmode>" + modes + "</modes></launcherscript>";
}

TEST(Launch, DefaultModeRunsTheGameInTheLaunchersDirectory) {
  GameWorld world;
  world.WriteScript(Script(world.GameDir(), "game"));
  LaunchOutcome run = world.Run({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(world.Record(), "arg[0]=" + world.GameDir() + "/game\ncwd=" + world.Cwd() + "\n");
}

TEST(Launch, ModeAndOptionsReachTheGame) {
  GameWorld world;
  world.InstallGame(world.GameDir() + "/Tools/editor");
  world.WriteScript(Script(world.GameDir(), "game", "<mode param=\"edit\">tools\\EDITOR</mode>"));
  struct {
    std::vector<std::string> args;
    std::string record;
  } cases[] = {
      {{"-m", "edit"}, "arg[0]=" + world.GameDir() + "/Tools/editor\n"},
      {{"-p", "-win -quickstart"}, "arg[0]=" + world.GameDir() + "/game\narg[1]=-win\narg[2]=-quickstart\n"},
      {{"-p", "-level 'Dark Forest' \"x y\""},
       "arg[0]=" + world.GameDir() + "/game\narg[1]=-level\narg[2]=Dark Forest\narg[3]=x y\n"},
      {{"-p="}, "arg[0]=" + world.GameDir() + "/game\n"},
      {{"-p", "-x", "-p", "$HOME *"}, "arg[0]=" + world.GameDir() + "/game\narg[1]=$HOME\narg[2]=*\n"},
  };
  for (const auto& c : cases) {
    std::remove(world.RecordPath().c_str());
    LaunchOutcome run = world.Run({.args = c.args});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(world.Record(), c.record + "cwd=" + world.Cwd() + "\n");
  }
}

TEST(Launch, PathsWithSpacesApostrophesAndRelativeGameDirectories) {
  GameWorld world("My Games/O'Brien's Game");
  world.InstallGame(world.Root() + "/My Games/Other/tool");
  world.InstallGame(world.Cwd() + "/Games/TheGame/game");
  struct {
    std::string script;
    std::string executable;
  } cases[] = {
      {Script(world.GameDir(), "game"), world.GameDir() + "/game"},
      {Script(world.GameDir() + "\\", "..\\Other\\tool"), world.Root() + "/My Games/Other/tool"},
      {Script("Games\\TheGame", "game"), world.Cwd() + "/Games/TheGame/game"},
  };
  for (const auto& c : cases) {
    std::remove(world.RecordPath().c_str());
    world.WriteScript(c.script);
    LaunchOutcome run = world.Run({});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(Contains(world.Record(), "arg[0]=" + c.executable + "\n")) << world.Record();
  }
}

TEST(Launch, AGameThatCannotStartIsReportedAndTheRunStillEndsWell) {
  GameWorld world("My Games/game");
  WriteFile(world.GameDir() + "/readme.txt", "not a program");
  WriteFile(world.GameDir() + "/noshebang", "touch " + world.Root() + "/ran-through-a-shell\n");
  chmod((world.GameDir() + "/noshebang").c_str(), 0755);
  struct {
    std::string mode;
    std::string error;
  } cases[] = {
      {"missing", "(error 2: no such file or directory)"},
      {"readme.txt", "(error 13: permission denied)"},
      {".", "(error 13: permission denied)"},
      {"noshebang", "(error 8: exec format error)"},
  };
  for (const auto& c : cases) {
    world.WriteScript(Script(world.GameDir(), c.mode));
    LaunchOutcome run = world.Run({.args = {"-p", "-win  'a b'"}});
    EXPECT_EQ(run.exitCode, 0);
    std::string path = world.GameDir() + "/" + c.mode;
    if (c.mode == ".") path = world.GameDir() + "/";
    EXPECT_EQ(run.err,
              "vantor: Execution of command '\"" + path + "\" -win  'a b'' failed " + c.error + "\n" + kNotStartedLine);
  }
  EXPECT_FALSE(PathExists(world.Root() + "/ran-through-a-shell"));
}

TEST(Launch, TheGamesOwnEndingDoesNotMatter) {
  GameWorld world;
  world.WriteScript(Script(world.GameDir(), "game"));
  for (auto env : {std::map<std::string, std::string>{{"FAKE_GAME_EXIT", "3"}},
                   {{"FAKE_GAME_EXIT", "255"}},
                   {{"FAKE_GAME_SIGNAL", std::to_string(SIGKILL)}},
                   {{"FAKE_GAME_SIGNAL", std::to_string(SIGSEGV)}}}) {
    LaunchOutcome run = world.Run({.env = env});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
  }
}

// The game directory is used by the staging plan and by the launch, the mod
// directory by neither: one message for the one, none for the other.
TEST(Launch, AFaultyDirectoryIsReportedOnceWhereverItIsUsed) {
  GameWorld world;
  const std::string climb = "../../../../../../../../../../../../../../../../../../../..";
  WriteFile(world.GameDir() + "/a.txt", "a");
  world.WriteScript("<launcherscript><gamedir>" + climb + XmlText(world.GameDir()) + "</gamedir><moddir>" + climb +
                    XmlText(world.ModDir()) +
                    "</moddir><modes><defaultmode>game</defaultmode></modes><files><file method=\"copy\">"
                    "<src dir=\"game\">a.txt</src><dest dir=\"game\">b.txt</dest></file></files></launcherscript>");
  LaunchOutcome run = world.Run({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "vantor: The path '" + climb + world.GameDir() + "' contains too many \"..\"!\n" + kRanLine);
  EXPECT_TRUE(Contains(world.Record(), "arg[0]=" + world.GameDir() + "/game\n")) << world.Record();
}

class LaunchWithDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display: run the suite under xvfb-run";
  }
};

TEST_F(LaunchWithDisplay, ToolkitOptionsReachTheGameUntouched) {
  GameWorld world;
  world.WriteScript(Script(world.GameDir(), "game"));
  for (std::string option : {"--display=:0", "--", "--name", "--class=x", "--gtk-module=foo"}) {
    std::remove(world.RecordPath().c_str());
    LaunchOutcome run = world.Run({.args = {"-p", option}, .withDisplay = true});
    EXPECT_EQ(run.exitCode, 0) << option;
    EXPECT_TRUE(run.dialogs.empty()) << option;
    EXPECT_TRUE(Contains(world.Record(), "arg[1]=" + option + "\n")) << option << world.Record();
  }
}

TEST_F(LaunchWithDisplay, SeveralMessagesShowInOneLogDialogAtTheEnd) {
  GameWorld world;
  world.WriteScript(Script(world.GameDir(), "../../../../../../../../../../../../../../../../missing"));
  LaunchOutcome run = world.Run({.withDisplay = true});
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_FALSE(run.dialogs[0].isMessageBox);
  EXPECT_EQ(run.dialogs[0].title, "Vantor Error");
  ASSERT_EQ(run.dialogs[0].rows.size(), 3u);
  EXPECT_EQ(run.dialogs[0].rows[0],
            "The path '../../../../../../../../../../../../../../../../missing' contains too many \"..\"!");
  EXPECT_EQ(run.dialogs[0].rows[1], "Execution of command '/missing' failed (error 2: no such file or directory)");
  EXPECT_EQ(run.dialogs[0].rows[2], "The game was not started, and its files are as they were before.");
}

TEST_F(LaunchWithDisplay, MessagesWaitUntilTheGameHasEnded) {
  GameWorld world;
  const std::string climb = "../../../../../../../../../../../../../../../../../../../..";
  world.WriteScript(Script(world.GameDir(), climb + world.GameDir() + "/game"));
  const std::string dialogs = world.Root() + "/dialogs.txt";
  LaunchOutcome run = world.Run(
      {{}, "", {{"VANTOR_DIALOG_RECORD", dialogs}, {"FAKE_GAME_LOOK", dialogs}, {"FAKE_GAME_SLEEP_MS", "300"}}, true});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Contains(world.Record(), "file " + dialogs + "=<missing>\n")) << world.Record();
  std::string shown = ReadFile(dialogs);
  EXPECT_TRUE(Contains(shown, "contains too many")) << shown;
}

}  // namespace
