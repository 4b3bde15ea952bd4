#include "script/written_files.h"

#include <gtest/gtest.h>

#include <string>

#include "script/script_paths.h"
#include "script/xml_parsing.h"

namespace {

ScriptDocument Parse(const std::string& text) { return ParseScriptText(text.data(), text.size()); }

// Where each text is written, as lines: the one its element starts on and
// the last its content can reach, which is the line before the next tag.
TEST(WrittenFiles, EachPathKnowsTheLinesItIsWrittenOn) {
  ScriptDocument document = Parse(
      "<launcherscript>\n"                                              // 1
      "  <gamedir>\n"                                                   // 2
      "    game\n"                                                      // 3
      "  </gamedir>\n"                                                  // 4
      "  <moddir>mod</moddir><modes>\n"                                 // 5
      "    <defaultmode>play</defaultmode><mode param='e'>\n"           // 6
      "ed</mode>\n"                                                     // 7
      "  </modes>\n"                                                    // 8
      "  <files><file method='move'>\n"                                 // 9
      "    <src dir='game'>a</src>\n"                                   // 10
      "    <dest dir='mod'>b</dest></file></files></launcherscript>");  // 11
  const WrittenPath game = WrittenGameDirectoryPath(document.get());
  EXPECT_EQ(game.text, "\n    game\n  ");
  EXPECT_EQ(std::make_pair(game.line, game.lastLine), std::make_pair(2, 4));
  const WrittenPath mod = WrittenModDirectoryPath(document.get());
  EXPECT_EQ(std::make_pair(mod.line, mod.lastLine), std::make_pair(5, 5));
  const std::vector<WrittenMode> modes = WrittenModes(document.get());
  ASSERT_EQ(modes.size(), 2u);
  EXPECT_EQ(std::make_pair(modes[0].program.line, modes[0].program.lastLine), std::make_pair(6, 6));
  EXPECT_EQ(std::make_pair(modes[1].program.line, modes[1].program.lastLine), std::make_pair(6, 7));
  std::vector<WrittenFile> files;
  ForEachWrittenFile(document.get(), [&files](const WrittenFile& file) { files.push_back(file); });
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(std::make_pair(files[0].source.line, files[0].source.lastLine), std::make_pair(10, 10));
  EXPECT_EQ(std::make_pair(files[0].destination.line, files[0].destination.lastLine), std::make_pair(11, 11));
  // An absent element has no line.
  EXPECT_EQ(WrittenGameDirectoryPath(Parse("<launcherscript/>").get()).line, 0);
}

// The count is of the elements ForEachWrittenFile visits: element children
// of the first `files`, whatever they hold, and nothing else.
TEST(WrittenFiles, TheCountIsOfTheElementsVisited) {
  const char* scripts[] = {
      "<launcherscript/>",
      "<launcherscript><files/></launcherscript>",
      "<launcherscript><files> <file/><!-- x --><file method='copy'><src>a</src></file>text<other/></files>"
      "<files><file/></files></launcherscript>",
  };
  for (const char* script : scripts) {
    ScriptDocument document = Parse(script);
    size_t visited = 0;
    ForEachWrittenFile(document.get(), [&visited](const WrittenFile&) { ++visited; });
    EXPECT_EQ(WrittenFileCount(document.get()), visited) << script;
  }
}

// The modes as the mode table takes them: in document order, names exact,
// `defaultmode` named "default", each text its element's first piece.
TEST(WrittenFiles, ModesAreTheModeAndDefaultmodeChildren) {
  ScriptDocument document = Parse(
      "<launcherscript><modes><Mode param='x'>no</Mode><mode param='edit'><!--ed-->e</mode>"
      "<defaultmode>play</defaultmode></modes></launcherscript>");
  const std::vector<WrittenMode> modes = WrittenModes(document.get());
  ASSERT_EQ(modes.size(), 2u);
  EXPECT_EQ(modes[0].name, "edit");
  EXPECT_EQ(modes[0].program.text, "ed");
  EXPECT_TRUE(modes[0].program.holdsComment);
  EXPECT_EQ(modes[1].name, "default");
  EXPECT_EQ(modes[1].program.text, "play");
  EXPECT_FALSE(modes[1].program.holdsComment);
}

TEST(WrittenFiles, ACommentAnywhereInAPathIsNoted) {
  const struct {
    const char* content;
    const char* text;
    bool comment;
  } cases[] = {
      {"a.txt", "a.txt", false},
      {"<!--the shaders-->a.txt", "the shaders", true},
      {"a.txt<!--the shaders-->", "a.txt", true},
      {"a<!--x-->b.txt", "a", true},
  };
  for (const auto& c : cases) {
    ScriptDocument document =
        Parse(std::string("<launcherscript><gamedir>") + c.content + "</gamedir></launcherscript>");
    const WrittenPath game = WrittenGameDirectoryPath(document.get());
    EXPECT_EQ(game.text, c.text) << c.content;
    EXPECT_EQ(game.holdsComment, c.comment) << c.content;
  }
}

TEST(WrittenFiles, ADoctypeIsNoticed) {
  EXPECT_TRUE(HasDoctype(Parse("<!DOCTYPE launcherscript><launcherscript/>").get()));
  EXPECT_TRUE(HasDoctype(Parse("<!DOCTYPE launcherscript [<!ENTITY e 'x'>]><launcherscript/>").get()));
  EXPECT_TRUE(HasDoctype(Parse("<!DOCTYPE launcherscript SYSTEM 'launcher.dtd'><launcherscript/>").get()));
  EXPECT_FALSE(HasDoctype(Parse("<?xml version='1.0'?><launcherscript/>").get()));
  EXPECT_FALSE(HasDoctype(nullptr));
}

// The drive a text starts with as Windows reads it, found after the
// environment references are expanded.
TEST(WrittenDrive, IsWhatWindowsTakesForADrive) {
  const struct {
    const char* text;
    const char* drive;
  } cases[] = {
      {"C:\\Games\\x", "C:"}, {"d:data", "d:"}, {"C:", "C:"},      {"data\\C:\\x", ""},
      {"\\\\host\\x:y", ""},  {":x", ""},       {"/opt/game", ""}, {"a.txt", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WrittenDrive(c.text), c.drive) << c.text;
}

}  // namespace
