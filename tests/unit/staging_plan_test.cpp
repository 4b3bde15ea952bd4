/*
 * Feeds small launcher scripts to BuildStagingPlan and checks the lists of moves and copies it
 * fills in. Each row of a table holds fragments of XML, which ParseScript wraps into a whole
 * document. The first test compares the resulting paths, in order, with expected ones whose
 * placeholders Fill replaces. The second looks at the error log instead, to see when a faulty
 * directory text is reported and how often.
 */
#include "staging/staging_plan.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "tests/support/log_capture.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A row of the table. In every text {G} stands for the game directory, {M}
// for the mod directory and {C} for the current directory.
struct PlanCase {
  const char* what;
  std::string directories;  // the gamedir and moddir elements
  std::string files;        // what follows the modes element
  Pairs moves;
  Pairs copies;
};

// The moddir ends in a separator and {M} does not, so the expected paths also show that none is
// doubled: "Data/A.big" has to give "/vantor-plan/Mods/M1/Data/A.big".
const char kDirectories[] = "<gamedir>/vantor-plan/Games/TheGame</gamedir><moddir>/vantor-plan/Mods/M1/</moddir>";

std::string WorkingDirectory() {
  char buffer[PATH_MAX];
  // getcwd returns null when it fails, for instance on a path too long for the buffer, and the
  // result is then empty.
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

std::string Fill(std::string text) {
  const std::pair<std::string, std::string> kPlaceholders[] = {
      {"{G}", "/vantor-plan/Games/TheGame"}, {"{M}", "/vantor-plan/Mods/M1"}, {"{C}", WorkingDirectory()}};
  for (const auto& [name, value] : kPlaceholders) {
    // The search goes on behind the inserted value, so a value is not searched for its own
    // placeholder. In "{G}/B.ini" the match at 0 becomes 26 characters, and the next search starts
    // at 26.
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
      text.replace(at, name.size(), value);
  }
  return text;
}

Pairs Filled(Pairs pairs) {
  for (auto& [source, destination] : pairs) {
    source = Fill(source);
    destination = Fill(destination);
  }
  return pairs;
}

Pairs AsPairs(const FileList& list) {
  Pairs pairs;
  for (const FilePair& pair : list) pairs.emplace_back(pair.source, pair.destination);
  return pairs;
}

using XmlDocument = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

XmlDocument ParseScript(const PlanCase& test) {
  const std::string text = "<launcherscript>" + test.directories + "<modes><defaultmode>game</defaultmode></modes>" +
                           test.files + "</launcherscript>";
  // With no parser options set, white space and comments stay in the tree as nodes, which the
  // builder then has to pass over. Text that does not parse gives a null document, which the
  // callers assert against.
  return XmlDocument(xmlReadMemory(text.data(), static_cast<int>(text.size()), "script.xml", nullptr, 0), xmlFreeDoc);
}

}  // namespace

TEST(BuildStagingPlan, SortsTheFilesIntoMovesAndCopiesWithResolvedPaths) {
  // In "..\\Shared\\x.ini" the backslashes count as separators and the climb leads from Mods/M1 to
  // Mods/Shared. In the last row the method 'Move' puts the file in neither list, while an unknown
  // or absent dir leaves the path as written.
  const PlanCase kCases[] = {
      {"no files element", kDirectories, "", {}, {}},
      {"an empty files element", kDirectories, "<files/>", {}, {}},
      {"moves and copies apart, each in script order",
       kDirectories,
       "<files><file method='copy'><src dir='mod'>Data/A.big</src><dest dir='game'>A.big</dest></file>"
       "<file method='move'><src dir='game'>B.ini</src><dest dir='mod'>Backup/B.ini</dest></file>"
       "<file method='copy'><src dir='mod'>C.big</src><dest dir='game'>Data/C.big</dest></file></files>",
       {{"{G}/B.ini", "{M}/Backup/B.ini"}},
       {{"{M}/Data/A.big", "{G}/A.big"}, {"{M}/C.big", "{G}/Data/C.big"}}},
      {"relative texts climb, absolute ones ignore their base",
       kDirectories,
       "<files><file method='copy'><src dir='mod'>..\\Shared\\x.ini</src>"
       "<dest dir='game'>/Other/y.ini</dest></file></files>",
       {},
       {{"/vantor-plan/Mods/Shared/x.ini", "/Other/y.ini"}}},
      {"comments and white space between the files",
       kDirectories,
       "<files>\n  <!-- first -->\n"
       "  <file method='move'><src dir='mod'>a</src><dest dir='game'>a</dest></file>\n</files>",
       {{"{M}/a", "{G}/a"}},
       {}},
      {"no game or mod directory: the current one",
       "",
       "<files><file method='move'><src dir='mod'>a</src><dest dir='game'>b</dest></file></files>",
       {{"{C}/a", "{C}/b"}},
       {}},
      {"values the validation refuses",
       kDirectories,
       "<files><file method='Move'><src dir='mod'>a</src><dest dir='game'>a</dest></file>"
       "<file method='copy'><src dir='elsewhere'>rel/x</src><dest>rel/y</dest></file></files>",
       {},
       {{"rel/x", "rel/y"}}},
  };
  for (const PlanCase& test : kCases) {
    SCOPED_TRACE(test.what);
    const XmlDocument document = ParseScript(test);
    ASSERT_TRUE(document);
    // Starts after parsing, so the log checked below covers the building of the plan.
    const LogCapture log;
    DiskNameCache names;
    FileList moves, copies;

    BuildStagingPlan(document.get(), names, moves, copies);

    EXPECT_EQ(AsPairs(moves), Filled(test.moves));
    EXPECT_EQ(AsPairs(copies), Filled(test.copies));
    EXPECT_TRUE(log.Errors().empty());
  }
}

// A directory is resolved only where a path is resolved against it, and once
// for the whole run, so that a fault in its text is reported once or not at all.
TEST(BuildStagingPlan, ReportsAFaultyDirectoryOnlyWhereItIsUsedAndOnce) {
  // Has to climb further than the working directory is deep. The steps beyond the root are
  // reported and then dropped, which is why Game() still gives "/vantor-plan/Game".
  const std::string climb = "../../../../../../../../../../../../../../../../../../../../../..";
  // The moddir is just as faulty, but no row resolves a path against it, so its error must not
  // turn up in the log.
  const std::string directories =
      "<gamedir>" + climb + "/vantor-plan/Game</gamedir><moddir>" + climb + "/vantor-plan/Mod</moddir>";
  const std::string gameFault = "The path '" + climb + "/vantor-plan/Game' contains too many \"..\"!";
  const struct {
    const char* what;
    std::string files;
    std::vector<std::string> errors;
  } kCases[] = {
      {"an empty files element", "<files/>", {}},
      {"two files within the game directory",
       "<files><file method='move'><src dir='game'>a</src><dest dir='game'>b</dest></file>"
       "<file method='copy'><src dir='game'>c</src><dest dir='game'>d</dest></file></files>",
       {gameFault}},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    const XmlDocument document = ParseScript({test.what, directories, test.files, {}, {}});
    ASSERT_TRUE(document);
    const LogCapture log;
    DiskNameCache names;
    ScriptDirectories bases(document.get(), names);
    FileList moves, copies;

    BuildStagingPlan(document.get(), bases, names, moves, copies);
    EXPECT_EQ(log.Errors(), test.errors);
    // In the first row this is the first use of the game directory and brings the report; in the
    // second, four paths have already used it. Either way the log must end with exactly one error.
    EXPECT_EQ(bases.Game(), "/vantor-plan/Game");  // the launch asks again
    EXPECT_EQ(log.Errors(), std::vector<std::string>{gameFault});
  }
}
