/*
 * Checks ResolvePath against real folders, shortcuts and environment variables on Windows. The
 * fixture builds a small temporary tree and makes its launcher folder current; most tests then
 * write their files and hand a table to ExpectResolved, which fills in the placeholders, resolves
 * each row and compares the text exactly. The current directory and the environment belong to the
 * whole process, so a test must not leave its changes to them behind.
 */
#include <windows.h>
// windows.h first: these need its types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wide_text_windows.h"
#include "script/disk_names.h"
#include "script/script_paths.h"
#include "tests/support/log_capture.h"
#include "tests/windows/windows_files.h"

namespace {

// A row of a path table. In all three texts {T} stands for the temporary
// folder, {L} for the launcher's current directory {T}\Launcher, {G} for the
// game directory {T}\Games\TheGame and {g} for {G} without its drive.
struct PathCase {
  std::string text;
  std::string base;
  std::string expected;
};

// The search goes on after the inserted text, so a value that contains `from` is not replaced
// again. `from` must not be empty: it would be found at each position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The parent must exist and the folder must not. A failed ASSERT leaves only this helper: the
// caller runs on with the test marked as failed.
void MakeDirectory(const std::string& path) { ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr)); }

// Sets an environment variable while it lives; `value` nullptr removes it.
class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, const wchar_t* value) : m_name(name) { SetEnvironmentVariableW(name, value); }
  ~ScopedVariable() { SetEnvironmentVariableW(m_name, nullptr); }

 private:
  // Not a copy: the text must outlive this object, as the literals passed here do.
  const wchar_t* m_name;
};

// Runs each test with the launcher's current directory {T}\Launcher, next to
// the game directory {T}\Games\TheGame, both on drive C:.
class ScriptPathsWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    m_launcher = m_temp / "Launcher";
    m_game = m_temp / "Games\\TheGame";
    MakeDirectory(m_launcher);
    MakeDirectory(m_temp / "Games");
    MakeDirectory(m_game);
    // The tables expect C: in plain text, as in "C:\\Data\\x.ini" for a base of {G}, so a
    // temporary folder on another drive could not match.
    ASSERT_EQ(m_temp.Path().compare(0, 3, "C:\\"), 0) << m_temp.Path();
    GetCurrentDirectoryW(MAX_PATH, m_previous);
    ASSERT_TRUE(SetCurrentDirectoryW(WideFromUtf8(m_launcher).c_str()));
  }
  // Windows does not remove a folder that is a process's current directory, so this leaves it
  // while m_temp still exists.
  void TearDown() override { SetCurrentDirectoryW(m_previous); }

  std::string Fill(std::string text) const {
    ReplaceAll(text, "{T}", m_temp.Path());
    ReplaceAll(text, "{L}", m_launcher);
    ReplaceAll(text, "{G}", m_game);
    // Drops the two characters "C:", so "D:{g}\\data" becomes "D:", the game directory's folders,
    // then "\\data".
    ReplaceAll(text, "{g}", m_game.substr(2));
    return text;
  }

  std::string Resolve(const std::string& text, const std::string& base = "") {
    return ResolvePath(Fill(text), Fill(base), m_names);
  }

  // Checks every row and that none of them logged anything.
  void ExpectResolved(const std::vector<PathCase>& cases) {
    LogCapture log;
    for (const PathCase& c : cases)
      EXPECT_EQ(Resolve(c.text, c.base), Fill(c.expected)) << "text: " << c.text << " base: " << c.base;
    EXPECT_TRUE(log.Errors().empty());
  }

  TempFolder m_temp;
  // Shared by the rows of one test; gtest builds a new fixture, and so a new cache, for the next
  // test.
  DiskNameCache m_names;
  std::string m_launcher;
  std::string m_game;
  wchar_t m_previous[MAX_PATH] = {};
};

TEST_F(ScriptPathsWindows, ResolvesTheDocumentedExamples) {
  // An empty base means the launcher's current directory. A leading backslash keeps only the
  // base's drive, while a full drive path or a server path ignores the base.
  ExpectResolved({
      {"", "", "{L}\\"},
      {"Mods\\MyMod", "", "{L}\\Mods\\MyMod"},
      {"game.exe", "{G}", "{G}\\game.exe"},
      {"..\\Other\\tool.exe", "{G}", "{T}\\Games\\Other\\tool.exe"},
      {"\\Data\\x.ini", "{G}", "C:\\Data\\x.ini"},
      {"C:/a//b/./x.ini", "{G}", "C:\\a\\b\\x.ini"},
      {"C:/a//b/./x.ini", "", "C:\\a\\b\\x.ini"},
      {"D:\\Other\\y.ini", "{G}", "D:\\Other\\y.ini"},
      {"D:\\Other\\y.ini", "", "D:\\Other\\y.ini"},
      {"\\\\server\\share\\x.ini", "{G}", "\\\\server\\share\\x.ini"},
      {"\\\\server\\share\\x.ini", "", "\\\\server\\share\\x.ini"},
  });
}

TEST_F(ScriptPathsWindows, SplitsDrivesHostsAndBothSeparators) {
  // The system keeps each drive's current directory in "=D:".
  ScopedVariable driveD(L"=D:", L"D:\\Work Dir");
  // "D:data" without a base starts in D:'s own current directory; with {G} it takes the game's
  // folders over to D:. In "a\\..\\..\\b" the first ".." cancels "a" and the second drops
  // "TheGame", which leaves {T}\\Games\\b.
  ExpectResolved({
      {"Mods/MyMod\\", "", "{L}\\Mods\\MyMod\\"},
      {"game.exe", "{G}\\", "{G}\\game.exe"},
      {"game.exe", "{T}/Games//TheGame/", "{G}\\game.exe"},
      {"x", "Mods", "{L}\\Mods\\x"},
      {"C:", "", "{L}\\"},
      {"C:Mods", "", "{L}\\Mods"},
      {"D:data\\x.ini", "", "D:\\Work Dir\\data\\x.ini"},
      {"D:data\\x.ini", "{G}", "D:{g}\\data\\x.ini"},
      {"C:\\", "{G}", "C:\\"},
      {"/Data/", "{G}", "C:\\Data\\"},
      {"a\\..\\..\\b", "{G}", "{T}\\Games\\b"},
      {"//server/share/x.ini", "", "\\\\server\\share\\x.ini"},
      {"\\\\server\\share\\", "", "\\\\server\\share\\"},
      {"x.ini", "\\\\server\\share\\dir", "\\\\server\\share\\dir\\x.ini"},
      {"~\\x", "{G}", "{G}\\~\\x"},
  });
}

TEST_F(ScriptPathsWindows, KeepsReportingTooManyDots) {
  // ExpectResolved would fail here, since it accepts no logged error. The extra ".." is dropped at
  // the root, and the one message quotes the path as written.
  LogCapture log;
  EXPECT_EQ(Resolve("C:\\..\\x"), "C:\\x");
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"The path 'C:\\..\\x' contains too many \"..\"!"});
}

// Values come through the wide environment: "\u03a9" has no place in the
// ANSI code page, so getenv would give it mangled.
TEST_F(ScriptPathsWindows, ExpandsReferencesFromTheWideEnvironment) {
  ScopedVariable dir(L"VANTOR_TEST_DIR", L"Mods\\My\u03a9");
  ScopedVariable undefined(L"VANTOR_TEST_UNDEFINED", nullptr);
  // Names match in any letter case, and an undefined reference stays in the path as an ordinary
  // folder name.
  ExpectResolved({
      {"%VANTOR_TEST_DIR%\\x", "", "{L}\\Mods\\My\u03a9\\x"},
      {"a\\$VANTOR_TEST_DIR\\x", "", "{L}\\a\\Mods\\My\u03a9\\x"},
      {"a\\${VANTOR_TEST_DIR}\\$(VANTOR_TEST_DIR)", "", "{L}\\a\\Mods\\My\u03a9\\Mods\\My\u03a9"},
      {"%vantor_test_dir%", "", "{L}\\Mods\\My\u03a9"},
      {"%VANTOR_TEST_UNDEFINED%\\x", "{G}", "{G}\\%VANTOR_TEST_UNDEFINED%\\x"},
  });
}

TEST_F(ScriptPathsWindows, GivesExistingComponentsTheirNamesOnDisk) {
  MakeDirectory(m_temp / "LongDirectoryName");
  WriteFileText(m_temp / "LongDirectoryName\\MixedCaseFileName.Text", "x");
  // Below a missing component nothing can be looked up, so the second "longdirectoryname" keeps
  // its letters. As a search pattern "Long*" would match LongDirectoryName, but it has to stay
  // literal.
  ExpectResolved({
      {"longdirectoryname\\MIXEDCASEFILENAME.text", "{T}", "{T}\\LongDirectoryName\\MixedCaseFileName.Text"},
      {"LONGDIRECTORYNAME\\Missing\\longdirectoryname", "{T}", "{T}\\LongDirectoryName\\Missing\\longdirectoryname"},
      {"..\\LAUNCHER\\", "", "{L}\\"},
      {"Long*\\x", "{T}", "{T}\\Long*\\x"},
  });
}

TEST_F(ScriptPathsWindows, ExpandsShortNames) {
  MakeDirectory(m_temp / "LongDirectoryName");
  const std::string file = m_temp / "LongDirectoryName\\MixedCaseFileName.Text";
  WriteFileText(file, "x");
  wchar_t shortPath[MAX_PATH];
  // Works only on an existing path, so the file is written first.
  ASSERT_NE(GetShortPathNameW(WideFromUtf8(file).c_str(), shortPath, MAX_PATH), 0u);
  const std::string shortText = Utf8FromWide(shortPath);
  // Where the volume keeps no short names the call returns the long path, and the checks below
  // would prove nothing.
  ASSERT_NE(shortText, file);
  LogCapture log;
  EXPECT_EQ(ResolvePath(shortText, "", m_names), file) << shortText;
  // The ".." removes the file's short name; the folder's is still expanded although Missing.txt
  // does not exist.
  EXPECT_EQ(ResolvePath(shortText + "\\..\\Missing.txt", "", m_names), m_temp / "LongDirectoryName\\Missing.txt");
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ScriptPathsWindows, FollowsShortcutsOnly) {
  WriteFileText(m_temp / "Target Game.exe", "game");
  SaveShortcut(m_temp / "Game.lnk", m_temp / "Target Game.exe");
  WriteFileText(m_temp / "plain.lnk", "not a shortcut");
  MakeDirectory(m_temp / "folder.lnk");
  // Only a real shortcut file in last place is followed. A trailing backslash, other contents, a
  // folder or a missing file leave the path as it is, without an error in the log.
  ExpectResolved({
      {"Game.lnk", "{T}", "{T}\\Target Game.exe"},
      {"GAME.LNK", "{T}", "{T}\\Target Game.exe"},
      {"..\\..\\Game.lnk", "{G}", "{T}\\Target Game.exe"},
      {"Game.lnk\\", "{T}", "{T}\\Game.lnk\\"},
      {"plain.lnk", "{T}", "{T}\\plain.lnk"},
      {"folder.lnk", "{T}", "{T}\\folder.lnk"},
      {"missing.lnk", "{T}", "{T}\\missing.lnk"},
  });
}

}  // namespace
