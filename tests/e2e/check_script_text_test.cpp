// vantor-check on the texts of a script as a mod maker writes them: a script
// that is not well-formed is not ready, though the launcher runs it as its
// parser repairs it, and the check shows the texts the launcher will use;
// each pitfall of the format is a warning that leaves a ready script ready.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/e2e/game_fixture.h"
#include "tests/support/text.h"

namespace {

LaunchOutcome Check(const GameWorld& world, std::vector<std::string> args = {}) {
  return RunLauncher({.args = std::move(args), .cwd = world.Cwd(), .program = CheckPath()});
}

// A script whose `files` element opens on line 1 and holds `files`, raw.
std::string ScriptOf(const GameWorld& world, const std::string& files) {
  return ScriptWithFiles(world.GameDir(), world.ModDir(), files);
}

struct RepairCase {
  const char* name;
  std::string files;                  // raw, from line 1 on
  std::vector<std::string> expected;  // in the text report
};

TEST(CheckWellFormedness, ARepairedScriptIsNotReadyAndShowsTheTextsTheLauncherUses) {
  const RepairCase cases[] = {
      {"an ampersand written as such",
       "\n<file method=\"copy\">\n<src dir=\"mod\">R&D\\Shaders.txt</src>\n<dest dir=\"game\">shaders.txt</dest>\n"
       "</file>\n",
       {"Script    default.xml: valid once repaired, but not well-formed XML (1 error)",
        "default.xml:3: EntityRef: expecting ';'\n",
        "      copy 1 source, line 3: the launcher will use 'R\\Shaders.txt'\n",
        "\nNot ready: the script is not well-formed XML (1 error, which the launcher's parser repairs without a "
        "word)\n"}},
      {"a file element left open at the end of the list",
       "\n<file method=\"copy\">\n<src dir=\"mod\">R\\Shaders.txt</src>\n<dest dir=\"game\">shaders.txt</dest>\n",
       {"not well-formed XML, which the launcher's parser repairs without a word: 3\n",
        "default.xml:5: Opening and ending tag mismatch: file line 2 and files\n",
        "default.xml:5: Opening and ending tag mismatch: files line 1 and launcherscript\n",
        "\nNot ready: the script is not well-formed XML (3 errors"}},
  };
  for (const RepairCase& test : cases) {
    SCOPED_TRACE(test.name);
    GameWorld world;
    WriteFile(world.ModDir() + "/R/Shaders.txt", "the mod's shaders");
    world.WriteScript(ScriptOf(world, test.files));
    const LaunchOutcome check = Check(world);
    EXPECT_EQ(check.exitCode, 1);
    for (const std::string& expected : test.expected) EXPECT_TRUE(Contains(check.out, expected)) << check.out;
    EXPECT_FALSE(Contains(check.out, "\nReady")) << check.out;
    const LaunchOutcome json = Check(world, {"--json"});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_TRUE(Contains(json.out, "\"kind\":\"not-well-formed\"")) << json.out;
    EXPECT_TRUE(Contains(json.out, "\"ok\":false")) << json.out;
    // The launcher itself runs the script as repaired, and the game starts.
    const LaunchOutcome session = world.Run({});
    EXPECT_EQ(session.exitCode, 0) << session.err;
    EXPECT_NE(world.Record(), "");
  }
}

// One pitfall: the world it needs, the script, and what the report says.
struct PitfallCase {
  const char* name;
  std::function<std::string(const GameWorld&)> script;
  std::string title;        // the count's line in the summary
  std::string description;  // an example under it
  std::string kind;         // in the JSON report
};

TEST(CheckWarnings, EachPitfallIsAWarningThatLeavesAReadyScriptReady) {
  const auto copy = [](const std::string& src, const std::string& dest) {
    return "<file method=\"copy\"><src dir=\"mod\">" + src + "</src><dest dir=\"game\">" + dest + "</dest></file>";
  };
  const PitfallCase cases[] = {
      {"spaces around a path", [&](const GameWorld& w) { return ScriptOf(w, copy("a.txt", "a.txt ")); },
       "path texts with spaces or line breaks around them: 1",
       "copy 1 destination, line 1:  'a.txt ' has spaces around it, which the launcher takes as part of the path",
       "surrounding-space"},
      {"a line break around a path", [&](const GameWorld& w) { return ScriptOf(w, copy("a.txt", "\n  b.txt")); },
       "path texts with spaces or line breaks around them: 1", "'<LF>  b.txt' has line breaks around it",
       "surrounding-space"},
      {"a comment after a path",
       [&](const GameWorld& w) { return ScriptOf(w, copy("a.txt<!-- the mod's own -->", "a.txt")); },
       "comments inside path elements: 1",
       "copy 1 source, line 1:  a comment inside the element: the launcher takes only its first piece, 'a.txt'",
       "comment-in-path"},
      {"a drive",
       [&](const GameWorld& w) {
         std::filesystem::create_directories(w.GameDir() + "/C:");
         return ScriptOf(w, copy("a.txt", "C:\\a.txt"));
       },
       "drives, which are ordinary directory names on Linux: 1",
       "'C:' is a drive on Windows but an ordinary directory name on Linux, so 'C:\\a.txt' is a relative path",
       "drive-on-linux"},
      {"an undefined environment variable beside a defined one",
       [&](const GameWorld& w) {
         std::filesystem::create_directories(w.ModDir() + "/$VANTOR_CHECK_UNDEFINED/sub");
         WriteFile(w.ModDir() + "/$VANTOR_CHECK_UNDEFINED/sub/b.txt", "b");
         return ScriptOf(w, copy("$VANTOR_CHECK_UNDEFINED/%VANTOR_CHECK_DEFINED%/b.txt", "b.txt"));
       },
       "references to undefined environment variables: 1",
       "the environment variable VANTOR_CHECK_UNDEFINED is not defined: its reference stays in "
       "'$VANTOR_CHECK_UNDEFINED/%VANTOR_CHECK_DEFINED%/b.txt' as written",
       "undefined-variable"},
      {"a DOCTYPE",
       [&](const GameWorld& w) {
         return "<!DOCTYPE launcherscript [<!ENTITY mod \"m\">]>\n" + ScriptOf(w, copy("a.txt", "a.txt"));
       },
       "a DOCTYPE, which the launcher ignores: 1",
       "the script:  the DOCTYPE is ignored: the launcher checks the script against its own structure",
       "doctype-ignored"},
  };
  for (const PitfallCase& test : cases) {
    SCOPED_TRACE(test.name);
    GameWorld world;
    WriteFile(world.ModDir() + "/a.txt", "a");
    world.WriteScript(test.script(world));
    const Launch check{.cwd = world.Cwd(), .env = {{"VANTOR_CHECK_DEFINED", "sub"}}, .program = CheckPath()};
    const LaunchOutcome text = RunLauncher(check);
    EXPECT_EQ(text.exitCode, 0) << text.out << text.err;
    EXPECT_TRUE(Contains(text.out, "\n  " + test.title + "\n")) << text.out;
    EXPECT_TRUE(Contains(text.out, test.description)) << text.out;
    EXPECT_TRUE(Contains(text.out, "\nReady: every step would succeed")) << text.out;
    Launch json = check;
    json.args = {"--json"};
    const LaunchOutcome document = RunLauncher(json);
    EXPECT_EQ(document.exitCode, 0);
    EXPECT_TRUE(Contains(document.out, "\"warnings\":[{\"kind\":\"" + test.kind + "\"")) << document.out;
    EXPECT_TRUE(Contains(document.out, "{\"kind\":\"" + test.kind + "\",\"count\":1,\"blocks\":false}"))
        << document.out;
  }
}

}  // namespace
