// vantor.exe's own command line, given as one exact string, as a shortcut
// gives it: how it is split into arguments and what start-up makes of them.
// Where start-up stops, the boxes tell what the launcher read.
#include <gtest/gtest.h>

#include "platform/system_error.h"
#include "tests/e2e/usage_text.h"
#include "tests/windows/vantor_run.h"

namespace {

const DWORD kStartUpStopped = 0xFFFFFFFF;

// Start-up stops at the mode: the message names the mode and the script read.
std::string UndefinedMode(const std::string& mode, const std::string& script) {
  return "Mode \"" + mode + "\" passed to program was not defined in script \"" + script + "\".";
}

const char kScript[] = "<launcherscript><modes><defaultmode>game.exe</defaultmode></modes></launcherscript>";

struct CommandLineCase {
  const char* arguments;
  std::string error;       // one error box, or...
  const char* parseError;  // ...the parser's line, then the usage (nullptr: neither)
  bool usageOnly = false;  // ...the usage alone
};

const CommandLineCase kCases[] = {
    {" -f other.xml -m edit -p -win", UndefinedMode("edit", "other.xml"), nullptr},
    {" -f=other.xml -m=edit", UndefinedMode("edit", "other.xml"), nullptr},
    {" -f:other.xml -m:edit", UndefinedMode("edit", "other.xml"), nullptr},
    {" -m a -m b", UndefinedMode("b", "default.xml"), nullptr},
    {"\t-m\t\tb\t", UndefinedMode("b", "default.xml"), nullptr},
    {" -m \"two words\" -f \"my script.xml\"", UndefinedMode("two words", "my script.xml"), nullptr},
    {" -m pre\"mid dle\"post", UndefinedMode("premid dlepost", "default.xml"), nullptr},
    {" -m \"\"", UndefinedMode("", "default.xml"), nullptr},
    // Inside quotes a doubled double quote is one.
    {" -m \"say \"\"hi\"\"\" -f \"my script.xml\"", UndefinedMode("say \"hi\"", "my script.xml"), nullptr},
    {" -m=\"\"", UndefinedMode("", "default.xml"), nullptr},
    // Letters outside the ANSI code page survive.
    {" -f \"\xce\xa9 \xc3\xa9.xml\" -m \xe2\x82\xac\xce\xa9",
     UndefinedMode("\xe2\x82\xac\xce\xa9", "\xce\xa9 \xc3\xa9.xml"), nullptr},
    {" -f missing.xml", "can't open file 'missing.xml'" + SystemErrorSuffix(2), nullptr},
    {" -fother.xml", "", "Separator expected after the option 'f'."},
    {" -x", "", "Unknown option 'x'"},
    {" -F", "", "Unknown option 'F'"},
    {" --long", "", "Unknown option '--long'"},
    {" stray", "", "Unexpected parameter 'stray'"},
    {" -m x \"\"", "", "Unexpected parameter ''"},
    {" -m", "", "Option 'm' requires a value."},
    {" -x -h", "", "Unknown option 'x'"},
    // No backslash rule: \" ends the quoted value, so "b" is a word of its own.
    {" -m \"a\\\" b", "", "Unexpected parameter 'b'"},
    {" -f other.xml -h -m x", "", nullptr, true},
    {" -hf", "", nullptr, true},
};

class VantorCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
  }
};

TEST_F(VantorCommandLine, StartUpReadsTheWindowsCommandLine) {
  TempFolder dir;
  for (const char* name : {"default.xml", "other.xml", "my script.xml", "\xce\xa9 \xc3\xa9.xml"})
    WriteFileText(dir / name, kScript);
  for (const CommandLineCase& c : kCases) {
    SCOPED_TRACE(c.arguments);
    const VantorOutcome run = RunVantor({.arguments = c.arguments, .directory = dir.Path()});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, kStartUpStopped);
    std::vector<std::string> seen;
    for (const SeenDialog& dialog : run.dialogs)
      seen.push_back(dialog.title + " | " + dialog.icon + " | " + dialog.message);
    std::vector<std::string> expected;
    if (!c.error.empty()) expected.push_back("Vantor Error | error | " + c.error);
    if (c.parseError) expected.push_back(std::string("vantor message | information | ") + c.parseError + "\n");
    if (c.parseError || c.usageOnly) expected.push_back(std::string("vantor message | information | ") + kUsage);
    EXPECT_EQ(seen, expected);
  }
}

// Without -f the script is default.xml in the current directory.
TEST_F(VantorCommandLine, NoArgumentsReadDefaultXml) {
  TempFolder dir;
  const VantorOutcome run = RunVantor({.arguments = "", .directory = dir.Path()});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, kStartUpStopped);
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_EQ(run.dialogs[0].title, "Vantor Error");
  EXPECT_EQ(run.dialogs[0].message, "can't open file 'default.xml'" + SystemErrorSuffix(2));
}

}  // namespace
