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

// Each problem says what sort it is: a repaired syntax error even when the
// script then validates, a parser warning, the structure, an unreadable file.
TEST(ScriptProblems, EachProblemHasItsKind) {
  const struct {
    const char* name;
    std::string text;
    bool valid;
    std::vector<std::pair<int, ProblemKind>> problems;  // line, kind
  } cases[] = {
      {"an unescaped ampersand",
       "<launcherscript>\n<modes><defaultmode>R&D</defaultmode></modes>\n</launcherscript>\n",
       true,
       {{2, ProblemKind::syntax}}},
      {"a file element left open at the end",
       "<launcherscript><modes><defaultmode>g</defaultmode></modes>\n<files>\n"
       "<file method='copy'><src dir='mod'>a</src><dest dir='game'>a</dest>\n</files>\n</launcherscript>\n",
       true,
       {{4, ProblemKind::syntax}, {5, ProblemKind::syntax}, {6, ProblemKind::syntax}}},
      {"a wrong element",
       "<launcherscript>\n<GameDir/>\n<modes/>\n</launcherscript>\n",
       false,
       {{1, ProblemKind::structure}, {2, ProblemKind::structure}, {3, ProblemKind::structure}}},
      {"a relative namespace",
       "<launcherscript xmlns='rel'><modes><defaultmode>g</defaultmode></modes></launcherscript>",
       false,
       {{1, ProblemKind::warning}, {1, ProblemKind::structure}}},
      {"an empty file", "", false, {{0, ProblemKind::unreadable}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    TempDir dir;
    WriteFile(dir / "s.xml", test.text);
    ScriptDocument document;
    std::vector<ScriptProblem> problems;
    EXPECT_EQ(LoadScriptCollectingProblems(dir / "s.xml", document, problems), test.valid);
    std::vector<std::pair<int, ProblemKind>> found;
    for (const ScriptProblem& problem : problems) found.emplace_back(problem.line, problem.kind);
    EXPECT_EQ(found, test.problems);
  }
}

}  // namespace
