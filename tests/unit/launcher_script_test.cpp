#include "script/launcher_script.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "script/xml_tree.h"
#include "tests/support/log_capture.h"
#include "tests/support/printed_output.h"
#include "tests/support/temp_dir.h"

namespace {

struct LoadOutcome {
  bool loaded = false;
  ScriptDocument document;
  std::vector<std::string> errors;
  std::string printed;
};

LoadOutcome Load(const TempDir& dir, const std::string& path) {
  LoadOutcome outcome;
  LogCapture log;
  PrintedOutput output(dir / "printed.txt");
  outcome.loaded = LoadScript(path, outcome.document);
  outcome.printed = output.Text();
  outcome.errors = log.Errors();
  return outcome;
}

LoadOutcome LoadText(const TempDir& dir, const std::string& text) {
  WriteFile(dir / "script.xml", text);
  return Load(dir, dir / "script.xml");
}

// kInUnreadEncoding: not valid, and the message names the encoding.
enum class Expect { kLoads, kNotValid, kInUnreadEncoding };

std::string InvalidMessage(const std::string& path) { return "XML file \"" + path + "\" is not valid."; }

void ExpectOutcome(const LoadOutcome& outcome, Expect expected, const std::string& path) {
  EXPECT_EQ(outcome.printed, "");
  switch (expected) {
    case Expect::kLoads:
      EXPECT_TRUE(outcome.loaded);
      EXPECT_NE(outcome.document, nullptr);
      EXPECT_TRUE(outcome.errors.empty());
      break;
    case Expect::kNotValid:
      EXPECT_FALSE(outcome.loaded);
      EXPECT_EQ(outcome.document, nullptr);
      EXPECT_EQ(outcome.errors, std::vector<std::string>{InvalidMessage(path)});
      break;
    case Expect::kInUnreadEncoding:
      EXPECT_FALSE(outcome.loaded);
      EXPECT_EQ(outcome.errors, std::vector<std::string>{InvalidMessage(path) +
                                                         " It is written in the encoding x-none, which Vantor does not "
                                                         "read: save it as UTF-8."});
      break;
  }
}

std::string WithModes(const std::string& modes, const std::string& rest = "") {
  return "<launcherscript><modes>" + modes + "</modes>" + rest + "</launcherscript>";
}

const std::string kDefaultMode = "<defaultmode>game.exe</defaultmode>";

const std::string kExampleScript = R"(<?xml version="1.0"?>
<launcherscript>
  <gamedir>C:\Games\TheGame</gamedir>
  <moddir>Mods\MyMod</moddir>
  <modes>
    <defaultmode>game.exe</defaultmode>
    <mode param="edit">editor.exe</mode>
  </modes>
  <files>
    <file method="copy">
      <src dir="mod">Data\Textures.big</src>
      <dest dir="game">Textures.big</dest>
    </file>
  </files>
</launcherscript>
)";

std::string FileEntry(const std::string& fileAttributes, const std::string& srcAttributes,
                      const std::string& destAttributes) {
  return "<file" + fileAttributes + "><src" + srcAttributes + ">a</src><dest" + destAttributes + ">b</dest></file>";
}

std::string WithFile(const std::string& entry) { return WithModes(kDefaultMode, "<files>" + entry + "</files>"); }

struct ScriptCase {
  const char* name;
  std::string text;
  Expect expected;
};

const ScriptCase kScriptCases[] = {
    {"the documented example", kExampleScript, Expect::kLoads},
    {"only modes", WithModes(kDefaultMode), Expect::kLoads},
    {"empty files", WithModes(kDefaultMode, "<files/>"), Expect::kLoads},
    {"move entry", WithFile(FileEntry(" method='move'", " dir='game'", " dir='mod'")), Expect::kLoads},
    {"comment before the game directory",
     "<launcherscript><gamedir><!--c-->x</gamedir><modes>" + kDefaultMode + "</modes></launcherscript>",
     Expect::kLoads},
    {"empty texts and an empty param", WithModes("<defaultmode/><mode param=''/>"), Expect::kLoads},
    {"references in texts", WithModes("<defaultmode>a&amp;b&#x41;&lt;</defaultmode>"), Expect::kLoads},
    {"lone files root, the root's name is not checked",
     "<files>" + FileEntry(" method='copy'", " dir='mod'", " dir='game'") + "</files>", Expect::kLoads},
    {"unclosed root recovered", "<launcherscript><modes>" + kDefaultMode + "</modes>", Expect::kLoads},
    {"external subset named but never fetched",
     "<!DOCTYPE launcherscript SYSTEM 'http://127.0.0.1:9/launcher.dtd'>" + WithModes(kDefaultMode), Expect::kLoads},

    {"no modes", "<launcherscript><gamedir>g</gamedir></launcherscript>", Expect::kNotValid},
    {"mode before defaultmode", WithModes("<mode param='a'>a</mode>" + kDefaultMode), Expect::kNotValid},
    {"no defaultmode", WithModes("<mode param='a'>a</mode>"), Expect::kNotValid},
    {"two defaultmodes", WithModes(kDefaultMode + kDefaultMode), Expect::kNotValid},
    {"mode without param", WithModes(kDefaultMode + "<mode>a</mode>"), Expect::kNotValid},
    {"file without method", WithFile(FileEntry("", " dir='game'", " dir='mod'")), Expect::kNotValid},
    {"method Move", WithFile(FileEntry(" method='Move'", " dir='game'", " dir='mod'")), Expect::kNotValid},
    {"method link", WithFile(FileEntry(" method='link'", " dir='game'", " dir='mod'")), Expect::kNotValid},
    {"src without dir", WithFile(FileEntry(" method='move'", "", " dir='mod'")), Expect::kNotValid},
    {"dest dir data", WithFile(FileEntry(" method='move'", " dir='game'", " dir='data'")), Expect::kNotValid},
    {"dest before src", WithFile("<file method='move'><dest dir='mod'>b</dest><src dir='game'>a</src></file>"),
     Expect::kNotValid},
    {"moddir before gamedir",
     "<launcherscript><moddir>m</moddir><gamedir>g</gamedir><modes>" + kDefaultMode + "</modes></launcherscript>",
     Expect::kNotValid},
    {"element GameDir", "<launcherscript><GameDir>g</GameDir><modes>" + kDefaultMode + "</modes></launcherscript>",
     Expect::kNotValid},
    {"root LauncherScript", "<LauncherScript><modes>" + kDefaultMode + "</modes></LauncherScript>", Expect::kNotValid},
    {"attribute PARAM", WithModes(kDefaultMode + "<mode PARAM='a'>a</mode>"), Expect::kNotValid},
    {"undeclared element", WithModes(kDefaultMode, "<extra/>"), Expect::kNotValid},
    {"undeclared attribute",
     "<launcherscript><gamedir kind='x'>g</gamedir><modes>" + kDefaultMode + "</modes></launcherscript>",
     Expect::kNotValid},
    {"text between modes", WithModes("x" + kDefaultMode), Expect::kNotValid},
    {"element inside a text", WithModes("<defaultmode><b>g</b></defaultmode>"), Expect::kNotValid},
    {"unknown root", "<other/>", Expect::kNotValid},
    {"looser internal subset does not replace the embedded DTD",
     "<!DOCTYPE launcherscript [<!ELEMENT launcherscript ANY>]><launcherscript/>", Expect::kNotValid},
    {"internal subset default for a required attribute is not applied",
     "<!DOCTYPE launcherscript [<!ATTLIST file method CDATA 'move'>]>" +
         WithFile(FileEntry("", " dir='game'", " dir='mod'")),
     Expect::kNotValid},
    {"syntax error recovered into an invalid tree", "<launcherscript><modes>", Expect::kNotValid},

    {"empty file", "", Expect::kNotValid},
    {"only blanks", " \n\t\n", Expect::kNotValid},
    {"only a declaration and a comment", "<?xml version='1.0'?><!-- nothing -->", Expect::kNotValid},
    {"not XML", "launcherscript: yes\n", Expect::kNotValid},
    {"broken start tag", "<<launcherscript>>", Expect::kNotValid},
    {"binary garbage", std::string("\x01\x9c\xff\x00\x37\x80<\x02>\xfe", 10), Expect::kNotValid},
};

TEST(LoadScript, JudgesEachScriptAgainstTheEmbeddedDtd) {
  for (const ScriptCase& script : kScriptCases) {
    SCOPED_TRACE(script.name);
    TempDir dir;
    ExpectOutcome(LoadText(dir, script.text), script.expected, dir / "script.xml");
  }
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Ten entities, each ten references to the one before: a billion "lol"s.
std::string LaughsSubset(const std::string& laugh) {
  std::string subset = "<!DOCTYPE launcherscript [<!ENTITY lol0 '" + laugh + "'>";
  for (int level = 1; level <= 9; ++level)
    subset +=
        "<!ENTITY lol" + std::to_string(level) + " '" + Repeated("&lol" + std::to_string(level - 1) + ";", 10) + "'>";
  return subset + "]>";
}

TEST(LoadScript, SurvivesHostileInput) {
  const ScriptCase hostile[] = {
      {"nesting 100000 deep",
       "<launcherscript>" + Repeated("<modes>", 100000) + Repeated("</modes>", 100000) + "</launcherscript>",
       Expect::kNotValid},
      {"entity bomb in a text",
       LaughsSubset("lol") + "<launcherscript><gamedir>&lol9;</gamedir><modes>" + kDefaultMode +
           "</modes></launcherscript>",
       Expect::kNotValid},
      {"entity bomb of blanks in element content",
       LaughsSubset(" ") + "<launcherscript>&lol9;<modes>" + kDefaultMode + "</modes></launcherscript>",
       Expect::kNotValid},
      {"entity bomb in an attribute",
       LaughsSubset("lol") + WithFile(FileEntry(" method='&lol9;'", " dir='game'", " dir='mod'")), Expect::kNotValid},
      {"external entity on the web",
       "<!DOCTYPE launcherscript [<!ENTITY web SYSTEM 'http://127.0.0.1:9/x'>]>" +
           WithModes("<defaultmode>&web;</defaultmode>"),
       Expect::kLoads},
      {"undeclared entity", WithModes("<defaultmode>&nothing;</defaultmode>"), Expect::kLoads},
      {"bytes that are not UTF-8", WithModes("<defaultmode>caf\xe9\xff.exe</defaultmode>"), Expect::kLoads},
      {"a lone lead byte", WithModes("<defaultmode>\xc3</defaultmode>"), Expect::kLoads},
      {"an encoded surrogate", WithModes("<defaultmode>\xed\xa0\x80x</defaultmode>"), Expect::kLoads},
      {"truncated UTF-8 at the end", WithModes(kDefaultMode) + "\xe2\x82", Expect::kLoads},
      {"a declared encoding that does not exist", "<?xml version='1.0' encoding='x-none'?>" + WithModes(kDefaultMode),
       Expect::kInUnreadEncoding},
      {"UTF-16 cut short", std::string("<\0l\0", 4), Expect::kNotValid},
  };
  for (const ScriptCase& script : hostile) {
    SCOPED_TRACE(script.name);
    TempDir dir;
    ExpectOutcome(LoadText(dir, script.text), script.expected, dir / "script.xml");
  }
}

// The parser stops at the bomb; the tree built up to there is judged like any
// recovered tree, and the reference is never expanded.
TEST(LoadScript, JudgesTheTreeBuiltBeforeAnEntityBomb) {
  TempDir dir;
  const std::string modes = kDefaultMode + "<mode param='x'>&lol9;</mode><mode param='y'>y</mode>";
  LoadOutcome outcome = LoadText(dir, LaughsSubset("lol") + WithModes(modes));
  ExpectOutcome(outcome, Expect::kLoads, dir / "script.xml");
  xmlNode* bomb = FindFirstElement(RootElement(outcome.document.get()), "mode");
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(FirstChildText(bomb), "");
  EXPECT_EQ(bomb->next, nullptr);
}

// Whatever a script names outside itself stays unread: its content must not
// reach the tree or turn the outcome.
TEST(LoadScript, NeverReadsAFileTheScriptNames) {
  TempDir dir;
  const std::string marker = "MARKER-7f3a9c";
  const std::string secret = dir / "secret.txt";
  WriteFile(secret, marker);
  WriteFile(dir / "secret.dtd", "<!ENTITY leak '" + marker + "'>");
  const std::string uri = "file://" + secret;
  const ScriptCase cases[] = {
      {"external entity in a text",
       "<!DOCTYPE launcherscript [<!ENTITY x SYSTEM '" + uri + "'>]>" + WithModes("<defaultmode>&x;</defaultmode>"),
       Expect::kLoads},
      {"external entity by plain path",
       "<!DOCTYPE launcherscript [<!ENTITY x SYSTEM '" + secret + "'>]>" +
           WithModes("<defaultmode>&x;</defaultmode><mode param='a'>&x;</mode>"),
       Expect::kLoads},
      {"external parameter entity",
       "<!DOCTYPE launcherscript [<!ENTITY % p SYSTEM '" + dir / "secret.dtd" + "'>%p;]>" +
           WithModes("<defaultmode>&leak;</defaultmode>"),
       Expect::kLoads},
      {"external subset",
       "<!DOCTYPE launcherscript SYSTEM '" + dir / "secret.dtd" + "'>" + WithModes("<defaultmode>&leak;</defaultmode>"),
       Expect::kLoads},
  };
  for (const ScriptCase& script : cases) {
    SCOPED_TRACE(script.name);
    LoadOutcome outcome = LoadText(dir, script.text);
    ExpectOutcome(outcome, script.expected, dir / "script.xml");
    if (outcome.document == nullptr) continue;
    xmlChar* dump = nullptr;
    int size = 0;
    xmlDocDumpMemory(outcome.document.get(), &dump, &size);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dump), size).find(marker), std::string::npos);
    xmlFree(dump);
  }
}

TEST(LoadScript, ReportsAScriptThatCannotBeOpenedByThePathAsWritten) {
  TempDir dir;
  const std::string path = dir / "sub/../missing.xml";
  LoadOutcome outcome = Load(dir, path);
  EXPECT_FALSE(outcome.loaded);
  EXPECT_EQ(outcome.errors,
            std::vector<std::string>{"can't open file '" + path + "' (error 2: no such file or directory)"});
}

// Opening such a file fails outright where the launcher began; the player
// is told the same here.
TEST(LoadScript, RefusesWhatIsNotARegularFileAsUnopenable) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {dir.Path(), " (error 21: is a directory)"},
      {dir / "fifo", " (error 22: invalid argument)"},
      {"/dev/null", " (error 22: invalid argument)"},
  };
  for (const auto& [path, suffix] : cases) {
    SCOPED_TRACE(path);
    LoadOutcome outcome = Load(dir, path);
    EXPECT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.document, nullptr);
    EXPECT_EQ(outcome.errors, std::vector<std::string>{"can't open file '" + path + "'" + suffix});
    EXPECT_EQ(outcome.printed, "");
  }
}

TEST(LoadScript, NamesTheScriptAsWrittenWhenItIsNotValid) {
  TempDir dir;
  WriteFile(dir / "s.xml", "<launcherscript/>");
  const std::string path = dir / "sub/../s.xml";
  WriteFile(dir / "sub/keep", "");
  ExpectOutcome(Load(dir, path), Expect::kNotValid, path);
}

TEST(LoadScript, EmptiesTheDocumentWhenItFails) {
  TempDir dir;
  LoadOutcome outcome = LoadText(dir, WithModes(kDefaultMode));
  ASSERT_TRUE(outcome.loaded);
  LogCapture log;
  EXPECT_FALSE(LoadScript(dir / "missing.xml", outcome.document));
  EXPECT_EQ(outcome.document, nullptr);
}

TEST(LoadScript, KeepsTheTreeAsParsed) {
  TempDir dir;
  LoadOutcome outcome = LoadText(dir, kExampleScript);
  ASSERT_TRUE(outcome.loaded);
  xmlNode* root = RootElement(outcome.document.get());
  EXPECT_EQ(FirstChildText(FindFirstElement(root, "gamedir")), "C:\\Games\\TheGame");
  EXPECT_EQ(AttributeValue(FindFirstElement(root, "src"), "dir"), "mod");
}

// Larger than libxml2's 10 MB lookahead limit, which would cut a script
// parsed as one block short.
TEST(LoadScript, LoadsAScriptOfManyMegabytesWhole) {
  TempDir dir;
  const std::string entry =
      "<file method='copy'><src dir='mod'>Data\\Textures-0001.big</src>"
      "<dest dir='game'>Textures-0001.big</dest></file>\n";
  const int count = 10500 * 1000 / static_cast<int>(entry.size());
  std::string text = "<launcherscript><modes>" + kDefaultMode + "</modes><files>\n";
  text.reserve(text.size() + entry.size() * count + 200);
  for (int i = 0; i < count; ++i) text += entry;
  text += "<file method='move'><src dir='mod'>last</src><dest dir='game'>x</dest></file>";
  text += "</files></launcherscript>";
  LoadOutcome outcome = LoadText(dir, text);
  ASSERT_TRUE(outcome.loaded);
  xmlNode* files = FindFirstElement(RootElement(outcome.document.get()), "files");
  ASSERT_NE(files, nullptr);
  xmlNode* last = xmlGetLastChild(files);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(FirstChildText(FindFirstElement(last, "src")), "last");
}

}  // namespace
