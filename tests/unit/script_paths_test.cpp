#include "script/script_paths.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "script/disk_names.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A row of a path table. In all three texts {R} stands for the temporary
// root, {L} for the launcher's current directory and {G} for the game
// directory.
struct PathCase {
  std::string text;
  std::string base;
  std::string expected;
};

std::string WorkingDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string Repeat(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

using XmlDocument = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

XmlDocument ParseXml(const std::string& text) {
  return XmlDocument(xmlReadMemory(text.data(), static_cast<int>(text.size()), "script.xml", nullptr, 0), xmlFreeDoc);
}

// Runs each test in a launcher directory {R}/Launcher next to a game
// directory {R}/Games/TheGame, and restores the current directory afterwards.
class ScriptPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previousDirectory = WorkingDirectory();
    m_root = fs::canonical(m_temp.Path()).string();
    m_launcher = m_root + "/Launcher";
    m_game = m_root + "/Games/TheGame";
    fs::create_directories(m_launcher);
    fs::create_directories(m_game);
    ASSERT_EQ(chdir(m_launcher.c_str()), 0);
  }
  void TearDown() override { EXPECT_EQ(chdir(m_previousDirectory.c_str()), 0); }

  std::string Fill(std::string text) const {
    ReplaceAll(text, "{R}", m_root);
    ReplaceAll(text, "{L}", m_launcher);
    ReplaceAll(text, "{G}", m_game);
    return text;
  }

  std::string Resolve(const std::string& text, const std::string& base = "") {
    return ResolvePath(text, base, m_names);
  }

  // Checks every row and that none of them logged anything. Each text is
  // resolved twice: the second time goes through what the first remembered.
  void ExpectResolved(const std::vector<PathCase>& cases) {
    LogCapture log;
    for (int pass = 1; pass <= 2; ++pass)
      for (const PathCase& c : cases)
        EXPECT_EQ(Resolve(Fill(c.text), Fill(c.base)), Fill(c.expected))
            << "text: " << c.text << " base: " << c.base << " pass " << pass;
    EXPECT_TRUE(log.Errors().empty());
  }

  TempDir m_temp;
  DiskNameCache m_names;
  std::string m_previousDirectory;
  std::string m_root;
  std::string m_launcher;
  std::string m_game;
};

TEST_F(ScriptPaths, ResolvesWindowsStyleTextsToLinuxPaths) {
  ExpectResolved({
      {"", "", "{L}/"},
      {"Mods\\MyMod", "", "{L}/Mods/MyMod"},
      {"game.exe", "{G}", "{G}/game.exe"},
      {"..\\Other\\tool.exe", "{G}", "{R}/Games/Other/tool.exe"},
      {"\\VantorNoSuchDir\\x.ini", "{G}", "/VantorNoSuchDir/x.ini"},
      {"C:/a//b/./x.ini", "{G}", "{G}/C:/a/b/x.ini"},
      {"{R}//Games/./TheGame\\\\x.ini", "{L}", "{G}/x.ini"},
      {"D:\\Other\\y.ini", "{G}", "{G}/D:/Other/y.ini"},
      {"\\\\VantorNoSuchHost\\share\\x.ini", "{G}", "/VantorNoSuchHost/share/x.ini"},
  });
}

TEST_F(ScriptPaths, HandlesSeparatorsDotsAndTildes) {
  ExpectResolved({
      {"Mods\\", "", "{L}/Mods/"},
      {"Mods/MyMod//", "", "{L}/Mods/MyMod/"},
      {"/", "{G}", "/"},
      {".", "", "{L}/"},
      {"a/.", "", "{L}/a/"},
      {"a/..", "", "{L}/"},
      {"..", "{G}", "{R}/Games/"},
      {"a\\..\\b", "", "{L}/b"},
      {"./a/./b", "", "{L}/a/b"},
      {"a/..x/x../.../b", "", "{L}/a/..x/x../.../b"},
      {"~/x", "{G}", "{G}/~/x"},
      {"~", "{G}", "{G}/~"},
      {"~\\..\\x", "{G}", "{G}/x"},
      {"game.exe", "{G}/", "{G}/game.exe"},
      {"x", "Mods", "{L}/Mods/x"},
  });
}

TEST_F(ScriptPaths, ExpandsEnvironmentReferencesBeforeSplitting) {
  ScopedEnvironmentVariable dir("VANTOR_TEST_DIR", "Mods\\MyMod");
  ScopedEnvironmentVariable games("VANTOR_TEST_GAMES", m_root + "/Games");
  ScopedEnvironmentVariable empty("VANTOR_TEST_EMPTY", "");
  ScopedEnvironmentVariable undefined("VANTOR_TEST_UNDEFINED", std::nullopt);
  ExpectResolved({
      {"%VANTOR_TEST_DIR%\\x", "", "{L}/Mods/MyMod/x"},
      {"a\\$VANTOR_TEST_DIR\\x", "", "{L}/a/Mods/MyMod/x"},
      {"a\\${VANTOR_TEST_DIR}\\$(VANTOR_TEST_DIR)", "", "{L}/a/Mods/MyMod/Mods/MyMod"},
      {"%VANTOR_TEST_GAMES%\\TheGame\\game.exe", "{L}", "{G}/game.exe"},
      {"%VANTOR_TEST_UNDEFINED%\\x", "{G}", "{G}/%VANTOR_TEST_UNDEFINED%/x"},
      {"${VANTOR_TEST_UNDEFINED}\\x", "{G}", "{G}/${VANTOR_TEST_UNDEFINED}/x"},
      {"a\\%VANTOR_TEST_EMPTY%\\b", "", "{L}/a/b"},
      {"%VANTOR_TEST_EMPTY%", "{G}", "{G}/"},
      {"${VANTOR_TEST_DIR\\x", "", "{L}/${VANTOR_TEST_DIR/x"},
  });
}

TEST_F(ScriptPaths, TakesNamesAsStoredOnDisk) {
  for (const char* file :
       {"Data/Textures.big", "Data/Sub/Deep.ini", "Readme.txt", "README.txt", "Dup/Sub/x", "DUP/y", "\xc3\x84pfel",
        "Packs/Textures_Pack_A.big", "Packs/Textures_Pack_B.big", "Packs/Textures_Pack_Ab.big", "Packs/TEXTURES_pack",
        "Caf\xe9 'n' \"Q\"/Stra\xc3\x9f"
        "e.txt"})
    WriteFile(m_game + "/" + file, "");
  ExpectResolved({
      {"data\\textures.big", "{G}", "{G}/Data/Textures.big"},
      {"Data\\Textures.big", "{G}", "{G}/Data/Textures.big"},
      {"DATA\\SUB\\deep.INI", "{G}", "{G}/Data/Sub/Deep.ini"},
      {"data/", "{G}", "{G}/Data/"},
      {"data\\missing\\textures.big", "{G}", "{G}/Data/missing/textures.big"},
      {"data\\Textures.big\\x", "{G}", "{G}/Data/Textures.big/x"},
      {"../thegame/DATA/textures.BIG", "{G}", "{G}/Data/Textures.big"},
      {"games\\THEGAME\\data", "{R}", "{G}/Data"},
      {"readme.txt", "{G}", "{G}/readme.txt"},
      {"README.txt", "{G}", "{G}/README.txt"},
      {"packs\\textures_pack_a.BIG", "{G}", "{G}/Packs/Textures_Pack_A.big"},
      {"PACKS\\TEXTURES_PACK_B.BIG", "{G}", "{G}/Packs/Textures_Pack_B.big"},
      {"packs\\textures_pack_ab.big", "{G}", "{G}/Packs/Textures_Pack_Ab.big"},
      {"packs\\textures_PACK", "{G}", "{G}/Packs/TEXTURES_pack"},
      {"packs\\textures_pack_c.big", "{G}", "{G}/Packs/textures_pack_c.big"},
      {"dup\\sub\\x", "{G}", "{G}/dup/sub/x"},
      {"\xc3\xa4pfel", "{G}", "{G}/\xc3\xa4pfel"},
      {"\xc3\x84PFEL", "{G}", "{G}/\xc3\x84pfel"},
      {"caf\xe9 'N' \"q\"\\STRA\xc3\x9f"
       "E.TXT",
       "{G}",
       "{G}/Caf\xe9 'n' \"Q\"/Stra\xc3\x9f"
       "e.txt"},
  });
}

// Linux has neither shell shortcuts nor short names: a file named .lnk is a
// file like any other, and a short-looking name is taken as written.
TEST_F(ScriptPaths, LeavesShortcutFilesAndShortNamesAlone) {
  WriteFile(m_game + "/Game.lnk", "shortcut");
  WriteFile(m_game + "/LongDirectoryName/x", "");
  ExpectResolved({
      {"GAME.LNK", "{G}", "{G}/Game.lnk"},
      {"LONGDI~1\\x", "{G}", "{G}/LONGDI~1/x"},
  });
}

TEST_F(ScriptPaths, CopesWithLongNamesAndDeepPaths) {
  const std::string longestName = "L" + std::string(254, 'o');
  const std::string tooLongName = "l" + std::string(255, 'o');
  WriteFile(m_game + "/" + longestName, "");
  const std::string deepTree = Repeat("Level/", 40);
  WriteFile(m_game + "/" + deepTree + "File.txt", "");
  const std::string beyondPathMax = Repeat("component\\", PATH_MAX / 8);
  ExpectResolved({
      {"l" + std::string(254, 'O'), "{G}", "{G}/" + longestName},
      {tooLongName + "\\x", "{G}", "{G}/" + tooLongName + "/x"},
      {Repeat("level\\", 40) + "file.TXT", "{G}", "{G}/" + deepTree + "File.txt"},
      {beyondPathMax + "x", "{G}", "{G}/" + Repeat("component/", PATH_MAX / 8) + "x"},
  });
}

TEST_F(ScriptPaths, ReportsDotsAboveTheRootOnceAndStaysAtTheRoot) {
  const size_t gameDepth = static_cast<size_t>(std::count(m_game.begin(), m_game.end(), '/'));
  const std::vector<PathCase> cases = {
      {Repeat("../", gameDepth + 3) + "VantorNoSuchFile", m_game, "/VantorNoSuchFile"},
      {"/VantorNoSuchDir/../../VantorNoSuchFile", "", "/VantorNoSuchFile"},
      {"/..", m_game, "/"},
  };
  for (const PathCase& c : cases) {
    LogCapture log;
    EXPECT_EQ(Resolve(c.text, c.base), c.expected) << c.text;
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"The path '" + c.text + "' contains too many \"..\"!"});
  }
}

TEST_F(ScriptPaths, KeepsBackslashesInTheCurrentDirectoryAndBase) {
  const std::string odd = m_root + "/back\\slash 'q' \"d\" \xc3\xbc";
  fs::create_directories(odd);
  ASSERT_EQ(chdir(odd.c_str()), 0);
  const std::string current = Resolve("");
  EXPECT_EQ(current, odd + "/");
  EXPECT_EQ(Resolve("x\\y"), odd + "/x/y");
  EXPECT_EQ(Resolve("y", current), odd + "/y");
}

TEST_F(ScriptPaths, AVanishedCurrentDirectoryIsReportedAndPathsStillLeadIntoIt) {
  const std::string gone = m_root + "/gone";
  fs::create_directories(gone);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  LogCapture log;
  EXPECT_FALSE(CheckWorkingDirectory());
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"Failed to get the working directory (error 2: no such file or directory)"});
  EXPECT_EQ(Resolve("x\\y"), "/proc/self/cwd/x/y");
}

TEST_F(ScriptPaths, ReadsEachDirectoryListingOnce) {
  WriteFile(m_game + "/first", "");
  EXPECT_EQ(m_names.Entries(m_game), Listing{"first"});
  WriteFile(m_game + "/second", "");
  EXPECT_EQ(m_names.Entries(m_game), Listing{"first"});
  EXPECT_TRUE(m_names.Entries(m_game + "/VantorNoSuchDir").empty());
}

// What the session itself creates or removes it tells the cache; the
// listings are not read again, so a file made behind its back stays unseen.
TEST_F(ScriptPaths, FollowsWhatTheSessionCreatesAndRemovesWithoutReadingAgain) {
  WriteFile(m_game + "/Data/a.txt", "");
  EXPECT_EQ(Resolve("data\\A.TXT", m_game), m_game + "/Data/a.txt");
  EXPECT_EQ(Resolve("textures\\x", m_game), m_game + "/textures/x");

  fs::create_directories(m_game + "/Textures");
  m_names.NoteCreated(m_game + "/Textures");
  WriteFile(m_game + "/Data/B.txt", "");
  m_names.NoteCreated(m_game + "/Data/B.txt");
  WriteFile(m_game + "/Data/C.txt", "");
  EXPECT_EQ(Resolve("TEXTURES\\x", m_game), m_game + "/Textures/x");
  EXPECT_EQ(Resolve("textures\\y", m_game), m_game + "/Textures/y");
  EXPECT_EQ(Resolve("data\\b.txt", m_game), m_game + "/Data/B.txt");
  EXPECT_EQ(Resolve("data\\c.txt", m_game), m_game + "/Data/c.txt");

  // A second spelling of a name sits beside the first; removing one leaves
  // the other.
  WriteFile(m_game + "/Data/b.TXT", "");
  m_names.NoteCreated(m_game + "/Data/b.TXT");
  EXPECT_EQ(Resolve("data\\b.txt", m_game), m_game + "/Data/b.txt");
  EXPECT_TRUE(MatchesSeveralEntries(m_game + "/Data/b.txt", m_names));
  fs::remove(m_game + "/Data/B.txt");
  m_names.NoteRemoved(m_game + "/Data/B.txt");
  EXPECT_EQ(Resolve("data\\b.txt", m_game), m_game + "/Data/b.TXT");

  fs::remove(m_game + "/Textures");
  m_names.NoteRemoved(m_game + "/Textures");
  EXPECT_EQ(Resolve("TEXTURES\\x", m_game), m_game + "/TEXTURES/x");
}

TEST_F(ScriptPaths, FindsOnDiskPathsAndDestinationsThatMatchSeveralEntries) {
  for (const char* file : {"Data/data.txt", "Data/DATA.TXT", "Data/One.txt"}) WriteFile(m_game + "/" + file, "");
  const struct {
    std::string path;
    std::string onDisk;
    bool several;
  } kCases[] = {
      {"{G}/data/one.TXT", "{G}/Data/One.txt", false},
      {"{G}/DATA/Data.txt", "{G}/Data/Data.txt", true},
      {"{G}/data/data.txt", "{G}/Data/data.txt", false},
      {"{G}/data/two.txt", "{G}/Data/two.txt", false},
      {"{G}/data/", "{G}/Data/", false},
      {"relative/x", "relative/x", false},
  };
  for (const auto& c : kCases) {
    const std::string onDisk = OnDiskPath(Fill(c.path), m_names);
    EXPECT_EQ(onDisk, Fill(c.onDisk));
    EXPECT_EQ(MatchesSeveralEntries(onDisk, m_names), c.several) << c.path;
  }
}

TEST_F(ScriptPaths, ResolvesTheScriptDirectoriesAgainstTheCurrentDirectory) {
  const XmlDocument script =
      ParseXml("<launcherscript><gamedir>..\\Games\\TheGame</gamedir><moddir>Mods\\MyMod\\</moddir></launcherscript>");
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(GameDirectory(script.get(), m_names), m_game);
  EXPECT_EQ(ModDirectory(script.get(), m_names), m_launcher + "/Mods/MyMod/");
}

TEST_F(ScriptPaths, GivesTheCurrentDirectoryForAbsentOrEmptyDirectories) {
  const XmlDocument absent = ParseXml("<launcherscript><modes/></launcherscript>");
  const XmlDocument empty = ParseXml("<launcherscript><gamedir/><moddir></moddir></launcherscript>");
  for (const xmlDoc* script : {absent.get(), empty.get(), static_cast<xmlDoc*>(nullptr)}) {
    EXPECT_EQ(GameDirectory(script, m_names), m_launcher + "/");
    EXPECT_EQ(ModDirectory(script, m_names), m_launcher + "/");
  }
}

TEST_F(ScriptPaths, FindsTheSameFilesBelowAGameDirectoryWithOrWithoutTrailingSeparator) {
  WriteFile(m_game + "/Data/Textures.big", "");
  const XmlDocument bare = ParseXml("<launcherscript><gamedir>" + m_game + "</gamedir></launcherscript>");
  const XmlDocument slashed = ParseXml("<launcherscript><gamedir>" + m_game + "\\</gamedir></launcherscript>");
  for (const char* file : {"data\\textures.big", "game.exe", "..\\Other\\tool.exe"}) {
    EXPECT_EQ(Resolve(file, GameDirectory(bare.get(), m_names)), Resolve(file, GameDirectory(slashed.get(), m_names)))
        << file;
  }
  EXPECT_EQ(Resolve("data\\textures.big", GameDirectory(bare.get(), m_names)), m_game + "/Data/Textures.big");
}

}  // namespace
