// The progress window of vantor.exe under Wine: it comes up while a session
// applies and undoes a mod (VANTOR_PROGRESS_DELAY_MS=0 makes every session
// long enough), is gone before the game starts, and Cancel stops applying.
#include <windows.h>
// windows.h first: these need its types.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "platform/wide_text_windows.h"
#include "tests/windows/vantor_run.h"
#include "tests/windows/windows_files.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A game folder with the test game and a mod of `count` small files, every
// other one moved in and the rest copied.
class ProgressSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
  }

  void MakeMod(int count) {
    CreateDirectoryW(WideFromUtf8(m_dir / "Game").c_str(), nullptr);
    CreateDirectoryW(WideFromUtf8(m_dir / "Game\\Data").c_str(), nullptr);
    CreateDirectoryW(WideFromUtf8(m_dir / "Mod").c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(WideFromUtf8(TestGamePath()).c_str(), WideFromUtf8(m_dir / "Game\\game.exe").c_str(), FALSE));
    std::string files;
    for (int i = 0; i < count; ++i) {
      const std::string name = "texture" + std::to_string(i) + ".dds";
      WriteFileText(m_dir / ("Mod\\" + name), "texture " + std::to_string(i));
      files += std::string("<file method=\"") + (i % 2 ? "copy" : "move") + "\"><src dir=\"mod\">" + name +
               "</src><dest dir=\"game\">Data\\" + name + "</dest></file>";
    }
    WriteFileText(m_dir / "default.xml",
                  "<launcherscript><gamedir>Game</gamedir><moddir>Mod</moddir><modes>"
                  "<defaultmode>game.exe</defaultmode></modes><files>" +
                      files + "</files></launcherscript>");
    m_before = Snapshot(m_dir.Path());
  }

  // The game's record, into which the probe also notes each appearance of a
  // window, so that their order shows.
  std::string Record() const { return m_dir / "record.txt"; }
  VantorRun Run() const {
    return {.directory = m_dir.Path(),
            .env = {{L"VANTOR_GAME_RECORD", Record()},
                    {L"VANTOR_WINDOW_RECORD", Record()},
                    {L"VANTOR_PROGRESS_DELAY_MS", "0"}}};
  }
  bool GameRan() const { return ReadFileText(Record()).find("cmdline=") != std::string::npos; }

  void ExpectLeftAsFound() {
    DeleteFileW(WideFromUtf8(Record()).c_str());
    EXPECT_EQ(Snapshot(m_dir.Path()), m_before);
  }

  void CancelWhile(const std::string& heading, const std::function<void(std::map<std::string, HWND>&)>& cancel);

  TempFolder m_dir;
  Tree m_before;
};

TEST_F(ProgressSession, TheWindowComesUpForEachPassAndIsGoneBeforeTheGameStarts) {
  MakeMod(30);
  const VantorOutcome run = RunVantor(Run());
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.dialogs.empty());
  const std::vector<std::string> record = Lines(ReadFileText(Record()));
  ASSERT_GE(record.size(), 5u) << ReadFileText(Record());
  EXPECT_EQ(record[0], "window shown: Vantor [Cancel]");
  EXPECT_EQ(record[1], "window hidden: Vantor");
  EXPECT_EQ(record[2].rfind("cmdline=", 0), 0u) << "the game ran next";
  EXPECT_EQ(record[record.size() - 2], "window shown: Vantor");
  EXPECT_EQ(record.back(), "window hidden: Vantor");
  ExpectLeftAsFound();
}

// The visible top-level window titled "Vantor" of the process, or null.
HWND ProgressWindowOf(DWORD processId) {
  struct Search {
    DWORD processId;
    HWND found;
  } search = {processId, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t title[64] = L"";
        GetWindowTextW(window, title, 64);
        if (owner != search->processId || !IsWindowVisible(window) || std::wstring(title) != L"Vantor") return TRUE;
        search->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The controls of `window` by their text.
std::map<std::string, HWND> ControlsByText(HWND window) {
  std::map<std::string, HWND> controls;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        wchar_t text[512] = L"";
        GetWindowTextW(child, text, 512);
        (*reinterpret_cast<std::map<std::string, HWND>*>(data))[Utf8FromWide(text)] = child;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&controls));
  return controls;
}

// Escape pressed on the keyboard, with `window` in front: the toolkit takes
// keys from the keyboard's own queue, where a posted message never goes.
void PressEscape(HWND window) {
  for (int waited = 0; GetForegroundWindow() != window && waited < 2000; waited += 10) {
    SetForegroundWindow(window);
    Sleep(10);
  }
  SetFocus(window);
  INPUT keys[2] = {};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_ESCAPE;
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

// Cancel, clicked or pressed as Escape, stops applying there, or planning
// before anything is touched: everything is as before, the game never
// starts, and a box says so.
TEST_F(ProgressSession, CancelStopsApplyingAndPutsEverythingBack) {
  const std::string applying = "Putting the mod's files in place";
  const std::string planning = "Getting ready to put the mod's files in place";
  const struct {
    const char* what;
    const std::string& heading;
    bool escape;
  } cases[] = {
      {"a click while applying", applying, false},
      {"Escape while applying", applying, true},
      {"a click while planning", planning, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeMod(2000);
    const bool escape = c.escape;
    CancelWhile(c.heading, [escape](std::map<std::string, HWND>& controls) {
      if (escape)
        PressEscape(GetAncestor(controls["Cancel"], GA_ROOT));
      else
        PostMessageW(controls["Cancel"], BM_CLICK, 0, 0);
    });
  }
}

// In the player's display language: the window's heading and Cancel, and
// the box after Cancel. Run in Russian by vantor_windows_language_tests.
TEST_F(ProgressSession, TheWindowAndTheBoxSpeakThePlayersLanguage) {
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_RUSSIAN) GTEST_SKIP() << "not run in Russian";
  MakeMod(2000);
  VantorProcess vantor(Run());
  ASSERT_TRUE(vantor.Started());
  const std::string planning = "Подготовка к размещению файлов мода", applying = "Размещение файлов мода";
  std::map<std::string, HWND> controls;
  for (int waited = 0; !controls.count(planning) && !controls.count(applying) && waited < 30000; waited += 5) {
    if (HWND window = ProgressWindowOf(vantor.ProcessId())) controls = ControlsByText(window);
    Sleep(5);
  }
  ASSERT_TRUE(controls.count(planning) || controls.count(applying)) << "no heading in Russian";
  ASSERT_EQ(controls.count("Отмена"), 1u);
  PostMessageW(controls["Отмена"], BM_CLICK, 0, 0);
  const VantorOutcome run = vantor.Finish();
  ASSERT_TRUE(run.ended);
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_EQ(run.dialogs[0].message, "Вы отменили сеанс: игра не запускалась, её файлы остались как были.");
  ExpectLeftAsFound();
}

// The end of the user's session while applying: the window lets it go on
// (it does not hold up the log-off); applying stops, and everything is put
// back before the launcher answers.
TEST_F(ProgressSession, TheEndOfTheUsersSessionWhileApplyingPutsEverythingBack) {
  if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr)
    GTEST_SKIP() << "wineboot ends Wine's session only";
  MakeMod(2000);
  VantorProcess vantor(Run());
  ASSERT_TRUE(vantor.Started());
  HWND window = nullptr;
  for (int waited = 0; !(window = ProgressWindowOf(vantor.ProcessId())) && waited < 30000 && !GameRan(); waited += 5)
    Sleep(5);
  ASSERT_NE(window, nullptr) << "no window titled Vantor while applying";
  const ULONGLONG start = GetTickCount64();
  EXPECT_TRUE(RunsToEnd(L"wineboot.exe --end-session", 20000));
  EXPECT_LT(GetTickCount64() - start, 10000u);
  const VantorOutcome run = vantor.Finish();
  ASSERT_TRUE(run.ended);
  EXPECT_FALSE(GameRan()) << ReadFileText(Record());
  ExpectLeftAsFound();
}

// Runs a session and, once its window shows `heading`, lets `cancel` cancel
// it; then everything is as before.
void ProgressSession::CancelWhile(const std::string& heading,
                                  const std::function<void(std::map<std::string, HWND>&)>& cancel) {
  VantorProcess vantor(Run());
  ASSERT_TRUE(vantor.Started());
  std::map<std::string, HWND> controls;
  for (int waited = 0; controls.count(heading) == 0 && waited < 30000 && !GameRan(); waited += 5) {
    if (HWND window = ProgressWindowOf(vantor.ProcessId())) controls = ControlsByText(window);
    Sleep(5);
  }
  ASSERT_EQ(controls.count(heading), 1u) << "no window saying " << heading;
  ASSERT_EQ(controls.count("Cancel"), 1u);
  EXPECT_TRUE(IsWindowEnabled(controls["Cancel"]));
  cancel(controls);
  const VantorOutcome run = vantor.Finish();
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_TRUE(run.dialogs[0].isMessageBox);
  EXPECT_EQ(run.dialogs[0].title, "Vantor");
  EXPECT_EQ(run.dialogs[0].icon, "information");
  EXPECT_EQ(run.dialogs[0].message,
            "You cancelled the session: the game was not started, and its files are as they were before.");
  EXPECT_FALSE(GameRan()) << ReadFileText(Record());
  ExpectLeftAsFound();
}

// A program the game leaves running: once the game's own process has ended,
// a window names it; its button puts the files back at once, and the
// program goes on running.
TEST_F(ProgressSession, WhatTheGameLeftRunningIsNamedAndCanBeLeft) {
  MakeMod(2);
  VantorRun running = Run();
  running.env[L"VANTOR_GAME_HOLD"] = "30000";
  VantorProcess vantor(running);
  ASSERT_TRUE(vantor.Started());
  HWND window = nullptr;
  std::map<std::string, HWND> controls;
  for (int waited = 0; waited < 30000; waited += 20) {
    if ((window = ProgressWindowOf(vantor.ProcessId())) != nullptr &&
        (controls = ControlsByText(window)).count("Put the files back now") == 1)
      break;
    Sleep(20);
  }
  ASSERT_EQ(controls.count("Put the files back now"), 1u) << "no window naming what the game left";
  DWORD helper = 0;
  for (const auto& [text, control] : controls)
    if (text.rfind("game.exe (process ", 0) == 0) helper = std::stoul(text.substr(18));
  EXPECT_NE(helper, 0u) << "no line naming the program";
  EXPECT_TRUE(Exists(m_dir / "Game\\Data\\texture1.dds")) << "the mod is in place while it runs";
  PostMessageW(controls["Put the files back now"], BM_CLICK, 0, 0);
  const VantorOutcome run = vantor.Finish();
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.dialogs.empty());
  const HANDLE left = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, helper);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(WaitForSingleObject(left, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "it goes on running";
  TerminateProcess(left, 0);
  WaitForSingleObject(left, 5000);
  CloseHandle(left);
  ExpectLeftAsFound();
}

}  // namespace
