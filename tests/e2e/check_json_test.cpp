// vantor-check --json is read by programs: its field names are the ones the
// script format documents, every one of them, and no other.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "tests/e2e/game_fixture.h"
#include "tests/support/text.h"

namespace {

// The names of a JSON document: those of its top object, and each nested
// object's as one sorted, space-separated line.
struct FieldNames {
  std::set<std::string> top;
  std::set<std::string> nested;
};

std::string SortedLine(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  std::string line;
  for (const std::string& name : names) line += (line.empty() ? "" : " ") + name;
  return line;
}

// The documented names: the first column of the --json table names the top
// object's fields, and each `{a, b}` in a row the fields of a nested object.
FieldNames DocumentedNames() {
  std::istringstream document(ReadFile(VANTOR_SOURCE_DIR "/docs/script-format.md"));
  const std::regex field("`(\\w+)`"), object("`\\{([^}]*)\\}`");
  FieldNames names;
  bool inSection = false;
  int row = 0;
  for (std::string line; std::getline(document, line);) {
    if (line.rfind('#', 0) == 0) inSection = line == "### `--json`";
    if (!inSection || line.rfind('|', 0) != 0 || ++row <= 2) continue;  // the header and its rule
    const std::string first = line.substr(0, line.find('|', 1));
    for (std::sregex_iterator at(first.begin(), first.end(), field), end; at != end; ++at) names.top.insert((*at)[1]);
    for (std::sregex_iterator at(line.begin(), line.end(), object), end; at != end; ++at) {
      std::vector<std::string> fields;
      std::istringstream list((*at)[1]);
      for (std::string name; std::getline(list >> std::ws, name, ',');) fields.push_back(name);
      names.nested.insert(SortedLine(fields));
    }
  }
  return names;
}

// A real JSON parser lists the names: the top object's on the first line,
// then each distinct set of a nested object's.
FieldNames NamesInJson(const std::string& json, const std::string& scratchFile) {
  WriteFile(scratchFile, json);
  const std::string lister =
      "import json, sys\n"
      "def objects(value, found):\n"
      "    if isinstance(value, dict):\n"
      "        found.add(\" \".join(sorted(value)))\n"
      "        value = list(value.values())\n"
      "    if isinstance(value, list):\n"
      "        for item in value: objects(item, found)\n"
      "document = json.load(sys.stdin)\n"
      "found = set()\n"
      "objects(list(document.values()), found)\n"
      "print(\" \".join(sorted(document)))\n"
      "print(\"\\n\".join(sorted(found)))\n";
  FieldNames names;
  FILE* output = popen(("python3 -c '" + lister + "' < '" + scratchFile + "'").c_str(), "r");
  if (!output) return names;
  std::string text;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, output)) > 0;) text.append(buffer, got);
  if (pclose(output) != 0) return names;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  std::istringstream top(line);
  for (std::string name; top >> name;) names.top.insert(name);
  while (std::getline(lines, line)) names.nested.insert(line);
  return names;
}

LaunchOutcome CheckAsJson(const GameWorld& world, std::vector<std::string> args) {
  args.push_back("--json");
  return RunLauncher({.args = std::move(args), .cwd = world.Cwd(), .program = CheckPath()});
}

// A session of the usual pattern whose launcher was killed while the game
// played, with the game's file written in other letters.
void KilledWhilePlaying(const GameWorld& world) {
  WriteFile(world.ModDir() + "/new", "the mod's");
  WriteFile(world.GameDir() + "/Data/new", "the game's");
  world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(),
                                    FileElement("move", "game", "data/new", "mod", "new.orig") +
                                        FileElement("copy", "mod", "NEW", "game", "data\\new")));
  EXPECT_EQ(world.Run({.env = {{"FAKE_GAME_KILL_LAUNCHER", "1"}}}).killedBy, SIGKILL);
  WaitUntilNoSessionRuns();
}

// Between them, the documents hold an object of every documented kind: a
// problem, a mode, a step with its findings, unfinished sessions (one whose
// files were moved by hand since) and a restore, a repaired syntax error
// with the texts on its line, a warning, the summary with its counts and
// what to do.
TEST(CheckJson, HasExactlyTheDocumentedFieldNames) {
  const FieldNames documented = DocumentedNames();
  GameWorld broken, leftOver, repaired, misplaced;
  broken.WriteScript("<launcherscript><modes><defaultmode>game</defaultmode></modes><files><file>");
  repaired.WriteScript(
      "<!DOCTYPE launcherscript>" +
      ScriptWithFiles(repaired.GameDir(), repaired.ModDir(),
                      "<file method=\"copy\"><src dir=\"mod\">R&D</src><dest dir=\"game\">R</dest></file>"));
  KilledWhilePlaying(leftOver);
  KilledWhilePlaying(misplaced);
  std::filesystem::remove(misplaced.ModDir() + "/new.orig");

  const LaunchOutcome problems = CheckAsJson(broken, {});
  const LaunchOutcome restored = CheckAsJson(leftOver, {"--restore"});
  const FieldNames ofProblems = NamesInJson(problems.out, broken.Root() + "/report.json");
  const FieldNames ofRestored = NamesInJson(restored.out, leftOver.Root() + "/report.json");
  const LaunchOutcome withRepairs = CheckAsJson(repaired, {});
  const FieldNames ofRepaired = NamesInJson(withRepairs.out, repaired.Root() + "/report.json");
  const LaunchOutcome unrecognised = CheckAsJson(misplaced, {});
  const FieldNames ofUnrecognised = NamesInJson(unrecognised.out, misplaced.Root() + "/report.json");

  EXPECT_TRUE(Contains(problems.out, "\"line\":")) << problems.out;
  EXPECT_TRUE(Contains(restored.out, "\"attempted\":true")) << restored.out;
  EXPECT_TRUE(Contains(unrecognised.out, "\"state\":\"unrecognised\"")) << unrecognised.out;
  EXPECT_TRUE(Contains(restored.out, "\"kind\":\"letter-case-corrected\"")) << restored.out;
  EXPECT_TRUE(Contains(withRepairs.out, "{\"where\":\"copy 1 source\",\"line\":1,\"text\":\"R\"}")) << withRepairs.out;
  EXPECT_TRUE(Contains(withRepairs.out, "\"warnings\":[{\"kind\":\"doctype-ignored\"")) << withRepairs.out;
  EXPECT_TRUE(Contains(withRepairs.out, "\"todo\":[{")) << withRepairs.out;
  EXPECT_EQ(ofRestored.top, documented.top);
  EXPECT_EQ(ofRepaired.top, documented.top);
  EXPECT_FALSE(ofProblems.top.empty()) << problems.out;
  EXPECT_TRUE(std::includes(documented.top.begin(), documented.top.end(), ofProblems.top.begin(), ofProblems.top.end()))
      << problems.out;
  std::set<std::string> nested = ofRestored.nested;
  nested.insert(ofProblems.nested.begin(), ofProblems.nested.end());
  nested.insert(ofRepaired.nested.begin(), ofRepaired.nested.end());
  nested.insert(ofUnrecognised.nested.begin(), ofUnrecognised.nested.end());
  EXPECT_EQ(nested, documented.nested);
}

}  // namespace
