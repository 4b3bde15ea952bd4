// Whole sessions of vantor.exe under Wine: the mod's files staged for a real
// game process and the game directory left as it was found.
#include <windows.h>
// windows.h first: these need its types.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <iostream>
#include <map>

#include "platform/system_error.h"
#include "platform/wide_text_windows.h"
#include "tests/windows/vantor_run.h"
#include "tests/windows/windows_files.h"

namespace {

// Below the message of a session that went wrong: what became of the game.
const char kNotStartedParagraph[] = "\n\nThe game was not started, and its files are as they were before.";

// A game folder with a space in its name, so that the game's path is quoted,
// and a mod folder. The mod moves the game's config.ini aside, copies its own
// in its place and moves its data.pak into the game folder.
class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
    CreateDirectoryW(WideFromUtf8(m_dir / "Game Dir").c_str(), nullptr);
    CreateDirectoryW(WideFromUtf8(m_dir / "Game Dir\\Tools").c_str(), nullptr);
    CreateDirectoryW(WideFromUtf8(m_dir / "Mod").c_str(), nullptr);
    for (const char* game : {"Game Dir\\game.exe", "Game Dir\\Tools\\editor.exe"})
      ASSERT_TRUE(CopyFileW(WideFromUtf8(TestGamePath()).c_str(), WideFromUtf8(m_dir / game).c_str(), TRUE));
    WriteFileText(m_dir / "Game Dir\\config.ini", "game config");
    WriteFileText(m_dir / "Game Dir\\readme.txt", "game readme");
    WriteFileText(m_dir / "Mod\\config.ini", "mod config");
    WriteFileText(m_dir / "Mod\\data.pak", "mod data");
    WriteFileText(m_dir / "Mod\\readme.txt", "mod readme");
    // The game folder absolute, the mod folder relative to the current one.
    WriteFileText(m_dir / "default.xml", Script(""));
    m_before = Snapshot(m_dir.Path());
  }

  // The session's script, with `extraFiles` after its own file entries; the
  // game folder and the default mode's game as written, when given.
  std::string Script(const std::string& extraFiles, const std::string& gameDir = "",
                     const std::string& game = "game.exe") const {
    return "<launcherscript><gamedir>" + (gameDir.empty() ? Game("") : gameDir) +
           "</gamedir><moddir>Mod</moddir><modes><defaultmode>" + game +
           "</defaultmode><mode param=\"edit\">Tools\\editor.exe</mode>"
           "<mode param=\"gone\">No Game.exe</mode></modes><files>"
           "<file method=\"move\"><src dir=\"game\">config.ini</src><dest dir=\"game\">config.ini.orig</dest></file>"
           "<file method=\"move\"><src dir=\"mod\">data.pak</src><dest dir=\"game\">data.pak</dest></file>"
           "<file method=\"copy\"><src dir=\"mod\">config.ini</src><dest dir=\"game\">config.ini</dest></file>" +
           extraFiles + "</files></launcherscript>";
  }

  std::string Game(const std::string& name) const { return m_dir / ("Game Dir\\" + name); }
  std::string Record() const { return m_dir / "game record.txt"; }

  VantorRun Run(const std::string& arguments) const {
    return {.arguments = arguments,
            .directory = m_dir.Path(),
            .env = {{L"VANTOR_GAME_RECORD", Record()},
                    {L"VANTOR_GAME_LOOK", Game("config.ini") + "|" + Game("config.ini.orig") + "|" + Game("data.pak") +
                                              "|" + (m_dir / "Mod\\data.pak")}}};
  }

  // What the game records when it was started with `commandLine`.
  std::string GameRecord(const std::string& commandLine) const {
    return "cmdline=" + commandLine + "\ncwd=" + m_dir.Path() + "\nerrormode=0\nfile " + Game("config.ini") +
           "=mod config\nfile " + Game("config.ini.orig") + "=game config\nfile " + Game("data.pak") +
           "=mod data\nfile " + (m_dir / "Mod\\data.pak") + "=<missing>\n";
  }

  void ExpectLeftAsFound() {
    DeleteFileW(WideFromUtf8(Record()).c_str());
    EXPECT_EQ(Snapshot(m_dir.Path()), m_before);
  }

  TempFolder m_dir;
  Tree m_before;
};

// The game sees the mod in place, started with exactly the command line the
// options ask for, in the launcher's current directory, with the system's
// error boxes back; afterwards every file is where it was.
TEST_F(Session, TheGameSeesTheModAndEverythingIsRolledBack) {
  const std::string game = "\"" + Game("game.exe") + "\"";
  const struct {
    const char* arguments;
    std::string commandLine;
  } cases[] = {
      {"", game},
      {" -p -win", game + " -win"},
      {" -p=", game + " "},
      {" -f default.xml -p \"-win  -quickstart\"", game + " -win  -quickstart"},
      {" -m edit -p \"\xce\xa9\"", "\"" + Game("Tools\\editor.exe") + "\" \xce\xa9"},
      // Doubled quotes inside quotes: the game gets the quotes it reads.
      {" -p \"-level \"\"Dark Forest\"\"\"", game + " -level \"Dark Forest\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const VantorOutcome run = RunVantor(Run(c.arguments));
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty()) << run.dialogs[0].message;
    EXPECT_EQ(ReadFileText(Record()), GameRecord(c.commandLine));
    ExpectLeftAsFound();
  }
}

// A game folder reached through a shortcut, and a game named in other
// letters than on disk: the game's path is the real one, as on disk.
TEST_F(Session, AShortcutAndLetterCaseLeadToTheGameAsOnDisk) {
  SaveShortcut(m_dir / "Game.lnk", Game(""));
  WriteFileText(m_dir / "shortcut.xml", Script("", m_dir / "Game.lnk", "GAME.EXE"));
  m_before = Snapshot(m_dir.Path());
  const VantorOutcome run = RunVantor(Run(" -f shortcut.xml"));
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.dialogs.empty()) << run.dialogs[0].message;
  EXPECT_EQ(ReadFileText(Record()), GameRecord("\"" + Game("game.exe") + "\""));
  ExpectLeftAsFound();
}

TEST_F(Session, AGameThatCannotStartIsReportedAndTheStagingRolledBack) {
  const VantorOutcome run = RunVantor(Run(" -m gone"));
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_EQ(run.dialogs[0].title, "Vantor Error");
  EXPECT_EQ(run.dialogs[0].message, "Execution of command '\"" + Game("No Game.exe") + "\"' failed" +
                                        SystemErrorSuffix(2) + kNotStartedParagraph);
  ExpectLeftAsFound();
}

// The player's display language picks the catalog beside vantor.exe: the
// box's title and message are in Russian. Run by the test
// vantor_windows_language_tests, under Wine with LANG=ru_RU.UTF-8, which a
// program started from this one shares.
TEST_F(Session, TheBoxSpeaksThePlayersLanguage) {
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_RUSSIAN) GTEST_SKIP() << "not run in Russian";
  const VantorOutcome run = RunVantor(Run(" -m nosuch"));
  ASSERT_TRUE(run.ended);
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_EQ(run.dialogs[0].title, "Ошибка Vantor");
  EXPECT_EQ(run.dialogs[0].message, "Режим \"nosuch\", переданный программе, не определён в скрипте \"default.xml\".");
}

// A file step whose source names a shortcut copies the file it leads to,
// as every path of the script stands for a shortcut's target.
TEST_F(Session, AFileStepNamingAShortcutCopiesItsTarget) {
  SaveShortcut(m_dir / "Mod\\readme.lnk", m_dir / "Mod\\readme.txt");
  WriteFileText(m_dir / "shortcut.xml", Script("<file method=\"copy\"><src dir=\"mod\">readme.lnk</src>"
                                               "<dest dir=\"game\">mod readme.txt</dest></file>"));
  m_before = Snapshot(m_dir.Path());
  VantorRun running = Run(" -f shortcut.xml");
  running.env[L"VANTOR_GAME_LOOK"] += "|" + Game("mod readme.txt");
  const VantorOutcome run = RunVantor(running);
  ASSERT_TRUE(run.ended);
  EXPECT_TRUE(run.dialogs.empty()) << run.dialogs[0].message;
  EXPECT_EQ(ReadFileText(Record()),
            GameRecord("\"" + Game("game.exe") + "\"") + "file " + Game("mod readme.txt") + "=mod readme\n");
  ExpectLeftAsFound();
}

// A game folder whose game's path is 300 characters long: the mod's copy is
// staged there, the game started (by its short name) and everything undone.
TEST_F(Session, AGameOfALongPathIsStartedAndRolledBack) {
  std::string folder = m_dir / "Long";
  while (WideFromUtf8(folder).size() < 291) {
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + WideFromUtf8(folder)).c_str(), nullptr));
    folder += "\\a long folder name of the game";
  }
  ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + WideFromUtf8(folder)).c_str(), nullptr));
  const std::string game = folder + "\\game.exe";
  ASSERT_GE(WideFromUtf8(game).size(), 300u);
  ASSERT_TRUE(CopyFileW(WideFromUtf8(TestGamePath()).c_str(), (L"\\\\?\\" + WideFromUtf8(game)).c_str(), TRUE));
  WriteFileText(m_dir / "long.xml", "<launcherscript><gamedir>" + folder +
                                        "</gamedir><moddir>Mod</moddir><modes><defaultmode>game.exe</defaultmode>"
                                        "</modes><files><file method=\"copy\"><src dir=\"mod\">config.ini</src>"
                                        "<dest dir=\"game\">config.ini</dest></file></files></launcherscript>");
  m_before = Snapshot(m_dir.Path());
  VantorRun running = Run(" -f long.xml");
  running.env[L"VANTOR_GAME_LOOK"] = folder + "\\config.ini";
  const VantorOutcome run = RunVantor(running);
  ASSERT_TRUE(run.ended);
  EXPECT_TRUE(run.dialogs.empty()) << run.dialogs[0].message;
  EXPECT_EQ(ReadFileText(Record()), "cmdline=\"" + game + "\"\ncwd=" + m_dir.Path() + "\nerrormode=0\nfile " + folder +
                                        "\\config.ini=mod config\n");
  ExpectLeftAsFound();
}

// `utf8` in the code page `codePage`, as an editor would save it.
std::string InCodePage(const std::string& utf8, UINT codePage) {
  const std::wstring wide = WideFromUtf8(utf8);
  std::string bytes(wide.size() * 2, '\0');
  bytes.resize(
      static_cast<size_t>(WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                                              static_cast<int>(bytes.size()), nullptr, nullptr)));
  return bytes;
}

// A script saved in windows-1252, as Windows editors save it, whose paths
// (the game folder's included) hold letters outside ASCII: it is read as
// its text, and the session stages and undoes its files by those names.
TEST_F(Session, AScriptInWindows1252StagesItsFilesByTheirNames) {
  const std::string folder =
      "Donn\xc3\xa9"
      "es";                                    // Données
  const std::string name = "caf\xc3\xa9.txt";  // café.txt
  CreateDirectoryW(WideFromUtf8(Game(folder)).c_str(), nullptr);
  WriteFileText(m_dir / ("Mod\\" + name), "mod " + name);
  const std::string copy = "<file method=\"copy\"><src dir=\"mod\">" + name + "</src><dest dir=\"game\">" + folder +
                           "\\" + name + "</dest></file>";
  WriteFileText(m_dir / "cp1252.xml",
                InCodePage("<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + Script(copy), 1252));
  m_before = Snapshot(m_dir.Path());
  VantorRun running = Run(" -f cp1252.xml");
  running.env[L"VANTOR_GAME_LOOK"] += "|" + Game(folder + "\\" + name);
  const VantorOutcome run = RunVantor(running);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.dialogs.empty()) << run.dialogs[0].message;
  EXPECT_EQ(ReadFileText(Record()),
            GameRecord("\"" + Game("game.exe") + "\"") + "file " + Game(folder + "\\" + name) + "=mod " + name + "\n");
  ExpectLeftAsFound();
}

// Saved as ANSI without saying so, a script's letters outside ASCII are no
// UTF-8: the box shows each as the replacement character, not as a number.
TEST_F(Session, AnUndeclaredAnsiLetterShowsAsTheReplacementCharacter) {
  WriteFileText(m_dir / "ansi.xml",
                "<launcherscript><gamedir>" + Game("Jeu \xe9") +
                    "</gamedir><modes><defaultmode>game.exe</defaultmode></modes></launcherscript>");
  m_before = Snapshot(m_dir.Path());
  const VantorOutcome run = RunVantor(Run(" -f ansi.xml"));
  ASSERT_TRUE(run.ended);
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_NE(run.dialogs[0].message.find("Jeu \xef\xbf\xbd\\game.exe"), std::string::npos) << run.dialogs[0].message;
  EXPECT_EQ(run.dialogs[0].message.find("\\351"), std::string::npos) << run.dialogs[0].message;
  ExpectLeftAsFound();
}

// A game file that is no program: the box gives the system's words whole,
// with no insert left in them ("bad EXE format for %1.").
TEST_F(Session, AGameThatIsNoProgramIsToldInTheSystemsWholeWords) {
  WriteFileText(Game("notes.exe"), "not a program");
  WriteFileText(m_dir / "notes.xml", Script("", "", "notes.exe"));
  m_before = Snapshot(m_dir.Path());
  const VantorOutcome run = RunVantor(Run(" -f notes.xml"));
  ASSERT_TRUE(run.ended);
  ASSERT_EQ(run.dialogs.size(), 1u);
  const std::string failed = "Execution of command '\"" + Game("notes.exe") + "\"' failed" + SystemErrorSuffix(193);
  EXPECT_EQ(run.dialogs[0].message.substr(0, failed.size()), failed);
  EXPECT_EQ(run.dialogs[0].message.find('%'), std::string::npos) << run.dialogs[0].message;
  ExpectLeftAsFound();
}

// A step onto a file that exists fails, whether a copy or a move; the game
// does not start and the steps done before it are undone.
TEST_F(Session, AFailedStepStopsTheSessionAndRollsBack) {
  const std::string readme = Game("readme.txt");
  const std::string modReadme = m_dir / "Mod\\readme.txt";
  for (const char* method : {"copy", "move"}) {
    SCOPED_TRACE(method);
    WriteFileText(m_dir / "failing.xml",
                  Script(std::string("<file method=\"") + method +
                         "\"><src dir=\"mod\">readme.txt</src><dest dir=\"game\">readme.txt</dest></file>"));
    m_before = Snapshot(m_dir.Path());
    const VantorOutcome run = RunVantor(Run(" -f failing.xml"));
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_EQ(run.dialogs.size(), 1u);
    const std::string failed = "Failed to copy the file '" + modReadme + "' to '" + readme + "'";
    // A destination that exists reads as error 80 whichever call found it.
    EXPECT_EQ(run.dialogs[0].message, failed + SystemErrorSuffix(80) + kNotStartedParagraph);
    EXPECT_FALSE(Exists(Record()));
    ExpectLeftAsFound();
  }
}

// A program the game starts and leaves running (the real game, when the
// game's program is only its launcher) holds the copy and a moved file open
// and reads them once the game's own process has ended: they are still the
// mod's, the session waits for it, and then every file goes back.
TEST_F(Session, TheSessionLastsUntilWhatTheGameStartedHasEnded) {
  VantorRun running = Run("");
  running.env[L"VANTOR_GAME_HOLD"] = "1500|" + Game("config.ini") + "|" + Game("data.pak");
  const VantorOutcome run = RunVantor(running);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.dialogs.empty()) << run.dialogs[0].message;
  std::string seen = GameRecord("\"" + Game("game.exe") + "\"");
  seen = seen.substr(seen.find("file "));
  for (size_t at = 0; (at = seen.find("file ", at)) != std::string::npos; at += 11) seen.replace(at, 5, "helper saw ");
  EXPECT_EQ(ReadFileText(Record()), GameRecord("\"" + Game("game.exe") + "\"") + seen + "helper lets go\n");
  ExpectLeftAsFound();
}

// `vantor.exe -- <command>`: the rest of the command line after "--" is the
// game's, verbatim, whatever its quoting; the files are in place for it and
// go back after.
TEST_F(Session, ThePlayersCommandGetsTheRestOfTheCommandLine) {
  const std::string rest = "\"" + Game("game.exe") + "\"  -level \"Dark Forest\" \"\"\"quoted\"\"\" a\\\"b";
  const VantorOutcome run = RunVantor(Run(" -f default.xml -- " + rest));
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.dialogs.empty()) << run.dialogs[0].message;
  EXPECT_EQ(ReadFileText(Record()), GameRecord(rest));
  ExpectLeftAsFound();
}

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Other paths to the same game folder: in other letters, by its short name
// and in the \\?\ form. (Wine makes no directory link a program can go
// through; the Linux tests reach a game folder through one.)
std::vector<std::string> OtherPathsTo(const std::string& folder) {
  std::string upper = folder;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::vector<std::string> paths{upper, "\\\\?\\" + folder};
  std::wstring shortName(32768, L'\0');
  const DWORD length = GetShortPathNameW(WideFromUtf8(folder).c_str(), shortName.data(), 32768);
  if (length > 0 && length < 32768) paths.push_back(Utf8FromWide(shortName.substr(0, length)));
  return paths;
}

// One session of a game at a time: a second launcher for the same game
// folder, by whatever path it reaches it, stops at start-up and touches
// nothing.
TEST_F(Session, ASecondSessionOfTheSameGameStopsBeforeTouchingAnything) {
  VantorRun running = Run("");
  running.env[L"VANTOR_GAME_SLEEP_MS"] = "4000";
  VantorProcess first(running);
  ASSERT_TRUE(first.Started());
  ASSERT_EQ(AwaitFileText(Record()), GameRecord("\"" + Game("game.exe") + "\""));
  const std::vector<std::string> others = OtherPathsTo(m_dir / "Game Dir");
  const Tree whilePlaying = Snapshot(m_dir.Path());

  for (const std::string& other : others) {
    SCOPED_TRACE(other);
    WriteFileText(m_dir / "second.xml", Script("", other + "\\"));
    const VantorOutcome second = RunVantor(Run(" -f second.xml"));
    DeleteFileW(WideFromUtf8(m_dir / "second.xml").c_str());
    ASSERT_TRUE(second.ended);
    EXPECT_EQ(second.exitCode, 0xFFFFFFFFu);
    ASSERT_EQ(second.dialogs.size(), 1u);
    EXPECT_TRUE(second.dialogs[0].message.find("is already running. Vantor starts no second one until it has ended.") !=
                std::string::npos)
        << second.dialogs[0].message;
    // The folder as the disk names it, not as the script writes it.
    if (&other == &others.front()) {
      EXPECT_EQ(second.dialogs[0].message, "A session of the game in '" + m_dir.Path() +
                                               "\\Game Dir\\' is already running. Vantor starts no second one until "
                                               "it has ended.");
    }
    EXPECT_EQ(Snapshot(m_dir.Path()), whilePlaying);
  }

  const VantorOutcome run = first.Finish();
  ASSERT_TRUE(run.ended);
  EXPECT_TRUE(run.dialogs.empty());
  ExpectLeftAsFound();
}

// vantor-check.exe beside the launcher, run in `directory` to its end; its
// exit code, or -1 when it could not be started or did not end.
int RunCheck(const std::string& directory, const std::string& arguments) {
  std::wstring line =
      L"\"" + WideFromUtf8(ProgramDirectory() + "\\..\\..\\vantor-check.exe") + L"\"" + WideFromUtf8(arguments);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, WideFromUtf8(directory).c_str(),
                      &startup, &process))
    return -1;
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

// The game makes a file where a moved one goes back to: the undo stops
// there, and the box names the command that puts the rest back, with
// vantor-check.exe's full path, since it is on no search path. Run as
// printed in the folder named, once that file is gone, it puts the game back.
TEST_F(Session, TheRestoreCommandOfAStoppedUndoRunsAsPrinted) {
  VantorRun running = Run("");
  running.env[L"VANTOR_GAME_WRITE"] = m_dir / "Mod\\data.pak";
  const VantorOutcome run = RunVantor(running);
  ASSERT_TRUE(run.ended);
  ASSERT_EQ(run.dialogs.size(), 1u);
  const std::string& message = run.dialogs[0].message;
  const std::string folder = "run this in the folder '" + m_dir.Path() + "':\n";
  const size_t command = message.find(folder);
  ASSERT_NE(command, std::string::npos) << message;
  const std::string printed = message.substr(command + folder.size());
  const std::string program = ProgramDirectory() + "\\probe\\vantor-check.exe";
  EXPECT_EQ(printed,
            (program.find(' ') == std::string::npos ? program : "\"" + program + "\"") + " -f default.xml --restore");
  ASSERT_TRUE(DeleteFileW(WideFromUtf8(m_dir / "Mod\\data.pak").c_str()));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::wstring line = L"cmd.exe /c \"" + WideFromUtf8(printed) + L"\"";
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                             WideFromUtf8(m_dir.Path()).c_str(), &startup, &process));
  DWORD code = 1;
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(code, 0u);
  ExpectLeftAsFound();
}

// What vantor-check.exe beside the launcher writes when run in `directory`,
// its output going to a file.
std::string CheckOutput(const std::string& directory, const std::string& arguments) {
  const std::string path = directory + "\\check output.txt";
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  const HANDLE out = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  std::wstring line =
      L"\"" + WideFromUtf8(ProgramDirectory() + "\\..\\..\\vantor-check.exe") + L"\"" + WideFromUtf8(arguments);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = out;
  PROCESS_INFORMATION process = {};
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, WideFromUtf8(directory).c_str(),
                     &startup, &process)) {
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(out);
  const std::string text = ReadFileText(path);
  DeleteFileW(WideFromUtf8(path).c_str());
  return text;
}

// On Windows a drive is a drive: a script with absolute paths gets no
// warning about them, in the report or in a restore's.
TEST_F(Session, VantorCheckSaysNothingOfDrivesOnWindows) {
  const std::string report = CheckOutput(m_dir.Path(), " -f default.xml --verbose");
  EXPECT_NE(report.find("Ready"), std::string::npos) << report;
  EXPECT_EQ(report.find("drive"), std::string::npos) << report;
  ExpectLeftAsFound();
}

// In a console, vantor-check.exe's report shows every letter of a path
// (Cyrillic here) and no colour code as text: read back from the console's
// own screen.
TEST_F(Session, VantorCheckWritesEveryLetterToAConsole) {
  const std::string folder = "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0";  // Игра
  CreateDirectoryW(WideFromUtf8(m_dir / folder).c_str(), nullptr);
  WriteFileText(m_dir / "cyrillic.xml", Script("", m_dir / folder));
  m_before = Snapshot(m_dir.Path());
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inheritable, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);
  std::wstring line = L"\"" + WideFromUtf8(ProgramDirectory() + "\\..\\..\\vantor-check.exe") + L"\" -f cyrillic.xml";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = screen;
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             WideFromUtf8(m_dir.Path()).c_str(), &startup, &process));
  WaitForSingleObject(process.hProcess, 60000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CONSOLE_SCREEN_BUFFER_INFO info = {};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &info));
  std::wstring shown(static_cast<size_t>(info.dwSize.X) * (info.dwCursorPosition.Y + 1), L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(screen, shown.data(), static_cast<DWORD>(shown.size()), COORD{0, 0}, &read);
  shown.resize(read);
  // "valid" is green: the console's own colour, not an escape sequence.
  const size_t valid = shown.find(L"valid");
  WORD colour = 0;
  DWORD colours = 0;
  if (valid != std::wstring::npos)
    ReadConsoleOutputAttribute(
        screen, &colour, 1, COORD{static_cast<SHORT>(valid % info.dwSize.X), static_cast<SHORT>(valid / info.dwSize.X)},
        &colours);
  CloseHandle(screen);
  FreeConsole();
  const std::string text = Utf8FromWide(shown);
  EXPECT_NE(text.find("Game      " + (m_dir / folder)), std::string::npos) << text;
  EXPECT_EQ(text.find("[3"), std::string::npos) << "a colour code shown as text: " << text;
  EXPECT_EQ(colour & 0x0F, FOREGROUND_GREEN) << text;
  ExpectLeftAsFound();
}

// Ended by force while the game plays (Task Manager's End task), the
// launcher leaves the mod in place, with a copy's temporary file as a copy
// cut short would. While the game plays on, the session runs: nothing is
// restored. Once it has ended, vantor-check.exe puts the folder back
// exactly, and leaves a player's file that only looks like a temporary one.
TEST_F(Session, VantorCheckPutsBackWhatASessionEndedByForceLeft) {
  VantorRun running = Run("");
  running.env[L"VANTOR_GAME_SLEEP_MS"] = "3000";
  WriteFileText(Game(".vantor-copy-4242-1"), "the player's own");
  m_before = Snapshot(m_dir.Path());
  DWORD launcher = 0;
  {
    VantorProcess vantor(running);
    ASSERT_TRUE(vantor.Started());
    launcher = vantor.ProcessId();
    ASSERT_EQ(AwaitFileText(Record()), GameRecord("\"" + Game("game.exe") + "\""));
  }  // terminated here, the game still playing
  const Tree left = Snapshot(m_dir.Path());
  EXPECT_EQ(RunCheck(m_dir.Path(), " -f default.xml --restore"), 1) << "the game still plays";
  EXPECT_EQ(Snapshot(m_dir.Path()), left);
  Sleep(3500);  // the game ends on its own
  DeleteFileW(WideFromUtf8(Record()).c_str());
  WriteFileText(Game(".vantor-copy-" + std::to_string(launcher) + "-1"), "mod con");
  EXPECT_NE(Snapshot(m_dir.Path()), m_before);

  EXPECT_EQ(RunCheck(m_dir.Path(), " -f default.xml --restore"), 0);
  ExpectLeftAsFound();
}

// Ended by force while staging, in the middle of a big copy: whatever the
// moment, vantor-check.exe puts the folder back exactly.
TEST_F(Session, VantorCheckPutsBackWhatASessionEndedByForceWhileStagingLeft) {
  WriteFileText(m_dir / "Mod\\big.pak", std::string(96 << 20, 'b'));
  WriteFileText(m_dir / "during.xml",
                Script("<file method=\"copy\"><src dir=\"mod\">big.pak</src><dest dir=\"game\">big.pak</dest></file>"));
  m_before = Snapshot(m_dir.Path());
  {
    VantorProcess vantor(Run(" -f during.xml"));
    ASSERT_TRUE(vantor.Started());
    // Once the first move is in place, the rest of staging is under way.
    for (int waited = 0; waited < 2000 && !Exists(Game("config.ini.orig")); ++waited) Sleep(5);
  }  // terminated here
  EXPECT_EQ(RunCheck(m_dir.Path(), " -f during.xml --restore"), 0);
  ExpectLeftAsFound();
}

// The player's session ends (log-off, shutdown) while the game runs: the
// staging is undone before the launcher's process is let go.
TEST_F(Session, TheEndOfTheUsersSessionRollsBackFirst) {
  if (!UnderWine()) GTEST_SKIP() << "wineboot ends Wine's session only";
  VantorRun running = Run("");
  running.env[L"VANTOR_GAME_SLEEP_MS"] = "3000";
  VantorProcess vantor(running);
  ASSERT_TRUE(vantor.Started());
  ASSERT_EQ(AwaitFileText(Record()), GameRecord("\"" + Game("game.exe") + "\""));

  // The session ends only once the launcher has answered, after its roll-back.
  EXPECT_TRUE(RunsToEnd(L"wineboot.exe --end-session", 60000));
  ExpectLeftAsFound();
  const VantorOutcome run = vantor.Finish();
  ASSERT_TRUE(run.ended);
  EXPECT_TRUE(run.dialogs.empty());
}

// Whether the process of id `processId` has ended.
bool HasEnded(DWORD processId) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  if (process == nullptr) return true;
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

// The player's session ends while the game plays: a game in a window is
// asked and told as the system would and quits; one that plays on, and a
// console game, are ended once their time is nearly up. Each time the
// session ends within seconds, not when the game would have ended, and
// only once the staging is undone.
TEST_F(Session, TheEndOfTheUsersSessionReachesTheGame) {
  if (!UnderWine()) GTEST_SKIP() << "wineboot ends Wine's session only";
  ASSERT_TRUE(
      CopyFileW(WideFromUtf8(TestWindowedGamePath()).c_str(), WideFromUtf8(Game("windowed.exe")).c_str(), TRUE));
  WriteFileText(m_dir / "windowed.xml", Script("", "", "windowed.exe"));
  m_before = Snapshot(m_dir.Path());
  const struct {
    const char* script;
    const char* game;
    const char* window;  // how the game takes the end, or empty for a console game
    const char* heard;   // what the game records once it plays
  } cases[] = {
      // wineboot's messages carry no flags, and the launcher passes them on so.
      {"windowed.xml", "windowed.exe", "quit", "query end session 0\nend session 0\nquit\n"},
      {"windowed.xml", "windowed.exe", "stay", "query end session 0\nend session 0\n"},
      {"default.xml", "game.exe", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.game) + " " + c.window);
    VantorRun running = Run(std::string(" -f ") + c.script);
    running.env[L"VANTOR_GAME_SLEEP_MS"] = "30000";
    running.env[L"VANTOR_GAME_WINDOW"] = c.window;
    VantorProcess vantor(running);
    ASSERT_TRUE(vantor.Started());
    const std::string started = GameRecord("\"" + Game(c.game) + "\"");
    const std::string window = *c.window ? "window of process " : "";
    std::string record = AwaitFileText(Record());
    for (int wait = 0; record.rfind(started + window, 0) != 0 && wait < 400; ++wait) {
      Sleep(50);
      record = ReadFileText(Record());
    }
    ASSERT_EQ(record.substr(0, started.size() + window.size()), started + window);
    const DWORD gameId = window.empty() ? 0 : std::stoul(record.substr(started.size() + window.size()));
    // What the game heard follows the line that tells it plays.
    const size_t heard = window.empty() ? started.size() : record.find('\n', started.size()) + 1;

    const ULONGLONG start = GetTickCount64();
    EXPECT_TRUE(RunsToEnd(L"wineboot.exe --end-session", 20000));
    std::cout << "[ timing   ] " << c.game << " " << c.window << ": wineboot --end-session took "
              << GetTickCount64() - start << " ms\n";
    record = ReadFileText(Record());
    EXPECT_EQ(record.substr(heard), c.heard) << record;
    if (gameId != 0) {
      EXPECT_TRUE(HasEnded(gameId));
    }
    ExpectLeftAsFound();
    ASSERT_TRUE(vantor.Finish().ended);
  }
}

// The end of the user's session reaches what the game left running too:
// here the real game, in a window, once the program that started it has
// ended. It hears the end as from the system and quits, and the session
// ends within seconds with everything put back.
TEST_F(Session, TheEndOfTheUsersSessionReachesWhatTheGameLeftRunning) {
  if (!UnderWine()) GTEST_SKIP() << "wineboot ends Wine's session only";
  ASSERT_TRUE(
      CopyFileW(WideFromUtf8(TestWindowedGamePath()).c_str(), WideFromUtf8(Game("windowed.exe")).c_str(), TRUE));
  WriteFileText(m_dir / "windowed.xml", Script("", "", "windowed.exe"));
  m_before = Snapshot(m_dir.Path());
  VantorRun running = Run(" -f windowed.xml");
  running.env[L"VANTOR_GAME_HOLD"] = "30000";
  running.env[L"VANTOR_GAME_WINDOW"] = "quit";
  VantorProcess vantor(running);
  ASSERT_TRUE(vantor.Started());
  std::string record;
  for (int wait = 0; record.find("window of process ", record.find("slept\n")) == std::string::npos && wait < 400;
       ++wait) {
    Sleep(50);
    record = ReadFileText(Record());
  }
  const size_t helperWindow = record.find("window of process ", record.find("slept\n"));
  ASSERT_NE(helperWindow, std::string::npos) << record;
  const ULONGLONG start = GetTickCount64();
  EXPECT_TRUE(RunsToEnd(L"wineboot.exe --end-session", 20000));
  EXPECT_LT(GetTickCount64() - start, 10000u);
  record = ReadFileText(Record());
  EXPECT_EQ(record.substr(record.find('\n', helperWindow) + 1), "query end session 0\nend session 0\nquit\n");
  ExpectLeftAsFound();
  ASSERT_TRUE(vantor.Finish().ended);
}

}  // namespace
