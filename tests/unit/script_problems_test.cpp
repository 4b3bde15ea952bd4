#include "script/script_problems.h"

#include <gtest/gtest.h>
#include <libxml/globals.h>

#include "script/launcher_script.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ScriptProblems, AValidScriptHasNoneAndLoadsAsTheLauncherLoadsIt) {
  TempDir dir;
  WriteFile(dir / "s.xml", "<launcherscript><modes><defaultmode>game</defaultmode></modes></launcherscript>");
  ScriptDocument document;
  std::vector<ScriptProblem> problems;
  EXPECT_TRUE(LoadScriptCollectingProblems(dir / "s.xml", document, problems));
  EXPECT_NE(document, nullptr);
  EXPECT_TRUE(problems.empty());
}

// Collecting is confined to the call: afterwards libxml2 is as silent as
// the launcher left it, and the launcher still says one thing only.
TEST(ScriptProblems, CollectingLeavesTheLauncherItsSingleMessage) {
  TempDir dir;
  const std::string path = dir / "s.xml";
  WriteFile(path, "<launcherscript>\n<GameDir/>\n<modes/>\n</launcherscript>\n");
  const xmlStructuredErrorFunc before = xmlStructuredError;
  ScriptDocument document;
  std::vector<ScriptProblem> problems;
  EXPECT_FALSE(LoadScriptCollectingProblems(path, document, problems));
  EXPECT_EQ(document, nullptr);
  ASSERT_GE(problems.size(), 2u);
  EXPECT_EQ(problems[0].file, path);
  EXPECT_EQ(problems[0].line, 1);
  EXPECT_EQ(problems[1].line, 2);
  EXPECT_EQ(problems[1].description, "No declaration for element GameDir");
  EXPECT_EQ(xmlStructuredError, before);

  LogCapture log;
  EXPECT_FALSE(LoadScript(path, document));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"XML file \"" + path + "\" is not valid."});
}

}  // namespace
