#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/session_signals.h"
#include "platform/wide_text_windows.h"
#include "tests/windows/windows_files.h"

namespace {

// What the system does at log-off: asks every top-level window, then tells
// it the session ends; the answer to the second is awaited.
LRESULT EndTheSession(HWND window) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK, 5000, &result);
  SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  return 0;
}

HWND FindSessionWindow() { return FindWindowExW(nullptr, nullptr, L"VantorSessionEnd", nullptr); }

// Wine makes no window without a display, and then has no session to end.
#define SKIP_WITHOUT_WINDOWS()                                                                \
  if (FindSessionWindow() == nullptr && GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) \
  GTEST_SKIP() << "no display: run under xvfb-run"

// The end of the session is a stop: nothing starts any more, and the
// launcher's process is not let go until the session object, kept until
// roll-back is done, goes away.
TEST(WindowsSessionSignals, TheEndOfTheSessionStopsAndWaitsForTheRollBack) {
  std::future<LRESULT> ended;
  {
    SessionSignals signals;
    SKIP_WITHOUT_WINDOWS();
    EXPECT_FALSE(signals.StopRequested());
    HWND window = FindSessionWindow();
    ASSERT_NE(window, nullptr);
    ended = std::async(std::launch::async, EndTheSession, window);
    while (!signals.StopRequested()) signals.WaitForSignal();
    bool started = false;
    EXPECT_FALSE(signals.RunUnlessStopped([&] { started = true; }));
    EXPECT_FALSE(started);
    // The end is to be passed on to the game, once.
    EXPECT_EQ(signals.TakeSignalToForward(), WM_ENDSESSION);
    EXPECT_EQ(signals.TakeSignalToForward(), 0);
    // Still held: the session may not end before the roll-back.
    EXPECT_EQ(ended.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  }
  EXPECT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(FindSessionWindow(), nullptr);
}

TEST(WindowsSessionSignals, AQueryAloneStopsNothing) {
  SessionSignals signals;
  SKIP_WITHOUT_WINDOWS();
  ASSERT_NE(FindSessionWindow(), nullptr);
  DWORD_PTR result = 0;
  SendMessageTimeoutW(FindSessionWindow(), WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 5000, &result);
  EXPECT_EQ(result, static_cast<DWORD_PTR>(TRUE));
  SendMessageTimeoutW(FindSessionWindow(), WM_ENDSESSION, FALSE, 0, SMTO_BLOCK, 5000, &result);
  EXPECT_FALSE(signals.StopRequested());
  EXPECT_EQ(signals.TakeSignalToForward(), 0);
  bool started = false;
  EXPECT_TRUE(signals.RunUnlessStopped([&] { started = true; }));
  EXPECT_TRUE(started);
}

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// The real end of a session, as wineboot makes it: the program that watches
// is stopped and is not ended before its roll-back is done.
TEST(WindowsSessionSignals, WinebootEndingTheSessionWaitsForTheRollBack) {
  if (!UnderWine()) GTEST_SKIP() << "wineboot ends Wine's session only";
  if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) GTEST_SKIP() << "no display: run under xvfb-run";
  TempFolder dir;
  const std::string record = dir / "record.txt";
  const std::wstring helper = WideFromUtf8(ProgramDirectory() + "\\session_end_helper.exe");
  std::wstring line = L"\"" + helper + L"\" \"" + WideFromUtf8(record) + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  for (int wait = 0; wait < 200 && ReadFileText(record).empty(); ++wait) Sleep(50);
  ASSERT_EQ(ReadFileText(record), "ready\n");

  EXPECT_TRUE(RunsToEnd(L"wineboot.exe --end-session", 60000));
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(ReadFileText(record), "ready\nstopped\nrolled back\n");
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace
