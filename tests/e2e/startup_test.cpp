// Start-up as a player meets it: options, usage, script and mode errors, with
// and without a display.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/launcher_run.h"
#include "tests/e2e/usage_text.h"
#include "tests/support/temp_dir.h"

namespace {

const char kValidScript[] =
    "<launcherscript><modes><defaultmode>game</defaultmode>"
    "<mode param=\"edit\">editor</mode></modes></launcherscript>";

struct ParseErrorCase {
  std::vector<std::string> args;
  std::string error;
};

const ParseErrorCase kParseErrors[] = {
    {{"-x"}, "Unknown option 'x'"},
    {{"-F"}, "Unknown option 'F'"},
    {{"--long"}, "Unknown option '--long'"},
    {{"--display=:0"}, "Unknown option '--display'"},
    {{"stray"}, "Unexpected parameter 'stray'"},
    {{"-f", "a.xml", "stray", "-h"}, "Unexpected parameter 'stray'"},
    {{"-fother.xml"}, "Separator expected after the option 'f'."},
    {{"-m"}, "Option 'm' requires a value."},
    {{"-x", "-h"}, "Unknown option 'x'"},
};

class StartupConsole : public ::testing::TestWithParam<ParseErrorCase> {};

TEST_P(StartupConsole, ParseErrorWritesErrorThenUsageToStandardError) {
  LaunchOutcome run = RunLauncher({.args = GetParam().args});
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.err, GetParam().error + "\n" + kUsage);
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Errors, StartupConsole, ::testing::ValuesIn(kParseErrors));

TEST(StartupWithoutDisplay, HelpWritesUsageToStandardOutput) {
  for (auto args : {std::vector<std::string>{"-h"}, {"-hf"}, {"-f", "x.xml", "-h", "-x"}}) {
    LaunchOutcome run = RunLauncher({.args = args});
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.out, kUsage);
    EXPECT_EQ(run.err, "");
  }
}

// Tabs as a terminal shows them, stopping every eight columns.
std::string WithTabsExpanded(const std::string& text) {
  std::string expanded;
  size_t column = 0;
  for (char c : text) {
    if (c == '\t') {
      do expanded += ' ';
      while (++column % 8 != 0);
    } else {
      expanded += c;
      column = c == '\n' ? 0 : column + 1;
    }
  }
  return expanded;
}

// The README shows the usage as the player will see it.
TEST(StartupWithoutDisplay, TheReadmeShowsTheUsageAsPrinted) {
  const std::string readme = ReadFile(std::string(VANTOR_SOURCE_DIR) + "/README.md");
  const std::string shown = "$ vantor -h\n";
  const size_t start = readme.find(shown);
  ASSERT_NE(start, std::string::npos);
  const size_t usage = start + shown.size();
  EXPECT_EQ(readme.substr(usage, readme.find("```", usage) - usage), WithTabsExpanded(kUsage));
}

TEST(StartupWithoutDisplay, MissingDefaultScriptIsReportedAfterStartUpStops) {
  TempDir cwd;
  LaunchOutcome run = RunLauncher({.cwd = cwd.Path()});
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.err, "vantor: can't open file 'default.xml' (error 2: no such file or directory)\n");
}

TEST(StartupWithoutDisplay, ScriptAndModeFailuresNameThePathAsWritten) {
  TempDir cwd;
  WriteFile(cwd / "default.xml", kValidScript);
  WriteFile(cwd / "bad.xml", "<launcherscript><gamedir>x</gamedir></launcherscript>");
  WriteFile(cwd / "empty.xml", "");
  WriteFile(cwd / "koi8.xml",
            "<?xml version=\"1.0\" encoding=\"x-koi8-unknown\"?><launcherscript><modes><defaultmode>g"
            "</defaultmode></modes></launcherscript>");
  struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"-f", "bad.xml"}, "vantor: XML file \"bad.xml\" is not valid.\n"},
      {{"-f", "./bad.xml"}, "vantor: XML file \"./bad.xml\" is not valid.\n"},
      {{"-f", "empty.xml"}, "vantor: XML file \"empty.xml\" is not valid.\n"},
      {{"-f", "koi8.xml"},
       "vantor: XML file \"koi8.xml\" is not valid. It is written in the encoding x-koi8-unknown, which Vantor "
       "does not read: save it as UTF-8.\n"},
      {{"-f", "."}, "vantor: can't open file '.' (error 21: is a directory)\n"},
      {{"-m", "Edit"}, "vantor: Mode \"Edit\" passed to program was not defined in script \"default.xml\".\n"},
      {{"-f", "default.xml", "-m="},
       "vantor: Mode \"\" passed to program was not defined in script \"default.xml\".\n"},
  };
  for (const auto& c : cases) {
    LaunchOutcome run = RunLauncher({.args = c.args, .cwd = cwd.Path()});
    EXPECT_EQ(run.exitCode, 255) << c.args[1];
    EXPECT_EQ(run.err, c.err) << c.args[1];
  }
}

// Every relative or empty path would resolve against a directory that is not
// there: here an empty game directory, which a file is copied into.
TEST(StartupWithoutDisplay, AVanishedCurrentDirectoryStopsStartUpBeforeAnythingIsTouched) {
  TempDir root;
  const std::string name = "vantor-no-cwd-" + std::to_string(getpid());
  WriteFile(root / "mod/x", "mod file");
  WriteFile(root / "script.xml", "<launcherscript><gamedir/><moddir>" + root.Path() +
                                     "/mod</moddir><modes><defaultmode>play.sh</defaultmode></modes><files>"
                                     "<file method=\"copy\"><src dir=\"mod\">x</src><dest dir=\"game\">" +
                                     name + "</dest></file></files></launcherscript>");
  mkdir((root / "gone").c_str(), 0755);
  Launch launch{.args = {"-f", root / "script.xml"}, .cwd = root / "gone"};
  launch.cwdRemoved = true;
  LaunchOutcome run = RunLauncher(launch);
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.err, "vantor: Failed to get the working directory (error 2: no such file or directory)\n");
  EXPECT_FALSE(PathExists("/" + name));
}

class StartupWithDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display: run the suite under xvfb-run";
  }
};

TEST_F(StartupWithDisplay, HelpShowsOneUsageBox) {
  LaunchOutcome run = RunLauncher({.args = {"-h"}, .withDisplay = true});
  EXPECT_EQ(run.exitCode, 255);
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_TRUE(run.dialogs[0].isMessageBox);
  EXPECT_EQ(run.dialogs[0].title, "vantor message");
  EXPECT_EQ(run.dialogs[0].icon, "information");
  EXPECT_EQ(run.dialogs[0].message, kUsage);
  EXPECT_EQ(run.err, "");
}

TEST_F(StartupWithDisplay, ParseErrorShowsErrorBoxThenUsageBox) {
  LaunchOutcome run = RunLauncher({.args = {"-x"}, .withDisplay = true});
  EXPECT_EQ(run.exitCode, 255);
  ASSERT_EQ(run.dialogs.size(), 2u);
  EXPECT_EQ(run.dialogs[0].message, "Unknown option 'x'\n");
  EXPECT_EQ(run.dialogs[0].title, "vantor message");
  EXPECT_EQ(run.dialogs[1].message, kUsage);
  EXPECT_EQ(run.dialogs[1].icon, "information");
}

TEST_F(StartupWithDisplay, FailedStartUpShowsOneErrorBoxAtTheEnd) {
  TempDir cwd;
  LaunchOutcome run = RunLauncher({.cwd = cwd.Path(), .withDisplay = true});
  EXPECT_EQ(run.exitCode, 255);
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_TRUE(run.dialogs[0].isMessageBox);
  EXPECT_EQ(run.dialogs[0].title, "Vantor Error");
  EXPECT_EQ(run.dialogs[0].icon, "error");
  EXPECT_EQ(run.dialogs[0].message, "can't open file 'default.xml' (error 2: no such file or directory)");
  EXPECT_EQ(run.err, "");
}

}  // namespace
