#include "script/mode_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/xml_parsing.h"
#include "tests/support/log_capture.h"

namespace {

ModeTable TableOf(const std::string& text) {
  ScriptDocument document = ParseScriptText(text.data(), text.size());
  ModeTable modes;
  BuildModeTable(document.get(), modes);
  return modes;
}

std::string Script(const std::string& modes) {
  return "<launcherscript><gamedir>g</gamedir><modes>" + modes + "</modes><files/></launcherscript>";
}

struct TableCase {
  const char* name;
  std::string text;
  ModeTable expected;
};

TEST(BuildModeTable, MapsModeNamesToTheirTexts) {
  const TableCase cases[] = {
      {"default and one mode",
       Script("\n  <defaultmode>game.exe</defaultmode>\n  <mode param='edit'>editor.exe</mode>\n"),
       {{"default", "game.exe"}, {"edit", "editor.exe"}}},
      {"texts kept as written", Script("<defaultmode> game.exe\n</defaultmode>"), {{"default", " game.exe\n"}}},
      {"comment first", Script("<defaultmode><!--the game-->game.exe</defaultmode>"), {{"default", "the game"}}},
      {"empty texts and an empty param", Script("<defaultmode/><mode param=''/>"), {{"default", ""}, {"", ""}}},
      {"mode named default replaces defaultmode",
       Script("<defaultmode>game.exe</defaultmode><mode param='default'>other.exe</mode>"),
       {{"default", "other.exe"}}},
      {"later mode wins",
       Script("<defaultmode>g</defaultmode><mode param='a'>1</mode><mode param='a'>2</mode>"),
       {{"default", "g"}, {"a", "2"}}},
      {"names compared exactly",
       Script("<defaultmode>g</defaultmode><mode param='edit'>1</mode><mode param='Edit'>2</mode>"),
       {{"default", "g"}, {"edit", "1"}, {"Edit", "2"}}},
      {"other nodes skipped",
       Script("<?pi x?><defaultmode>g</defaultmode>text<Mode param='a'>1</Mode><DefaultMode>2"
              "</DefaultMode><other param='b'>3</other><mode param='c'>4</mode>"),
       {{"default", "g"}, {"c", "4"}}},
      {"modes found whatever its case and depth",
       "<r><x><MODES><defaultmode>g</defaultmode></MODES></x><modes><mode param='a'/></modes></r>",
       {{"default", "g"}}},
      {"only the first modes element",
       "<r><modes><mode param='a'/></modes><modes><defaultmode>g</defaultmode></modes></r>",
       {{"a", ""}}},
      {"root named modes is not searched", "<modes><defaultmode>g</defaultmode></modes>", {}},
      {"no modes", "<files/>", {}},
  };
  for (const TableCase& tableCase : cases) {
    SCOPED_TRACE(tableCase.name);
    EXPECT_EQ(TableOf(tableCase.text), tableCase.expected);
  }
  ModeTable none;
  BuildModeTable(nullptr, none);
  EXPECT_TRUE(none.empty());
}

TEST(CheckMode, AcceptsADefinedModeSilently) {
  LogCapture log;
  const ModeTable modes{{"default", "game.exe"}, {"", "blank.exe"}};
  EXPECT_TRUE(CheckMode(modes, "default", "default.xml"));
  EXPECT_TRUE(CheckMode(modes, "", "default.xml"));
  EXPECT_TRUE(log.Errors().empty());
}

TEST(CheckMode, ReportsAnUndefinedModeWithTheScriptPathAsWritten) {
  LogCapture log;
  const ModeTable modes{{"default", "game.exe"}, {"edit", "editor.exe"}};
  EXPECT_FALSE(CheckMode(modes, "Edit", "default.xml"));
  EXPECT_FALSE(CheckMode(ModeTable{}, "default", "../scripts/./mod.xml"));
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{"Mode \"Edit\" passed to program was not defined in script \"default.xml\".",
                                      "Mode \"default\" passed to program was not defined in script "
                                      "\"../scripts/./mod.xml\"."}));
}

}  // namespace
