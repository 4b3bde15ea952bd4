#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <iostream>

#include "platform/process.h"
#include "platform/system_error.h"
#include "platform/wide_text_windows.h"
#include "tests/windows/windows_files.h"

namespace {

// Sets an environment variable of this process while it lives.
class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, const std::string& value) : m_name(name) {
    SetEnvironmentVariableW(name, WideFromUtf8(value).c_str());
  }
  ~ScopedVariable() { SetEnvironmentVariableW(m_name, nullptr); }

 private:
  const wchar_t* m_name;
};

class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::string& path) {
    GetCurrentDirectoryW(MAX_PATH + 1, m_previous);
    SetCurrentDirectoryW(WideFromUtf8(path).c_str());
  }
  ~ScopedCurrentDirectory() { SetCurrentDirectoryW(m_previous); }

 private:
  wchar_t m_previous[MAX_PATH + 1];
};

// The game gets the command line exactly as composed, the launcher's
// environment and its current directory; how it ends is handed back.
TEST(WindowsProcess, RunsTheCommandLineInTheLaunchersDirectoryAndWaits) {
  TempFolder dir;
  const std::string game = dir / "Program Files\\recorder.exe";
  CreateDirectoryW(WideFromUtf8(dir / "Program Files").c_str(), nullptr);
  ASSERT_TRUE(CopyFileW(WideFromUtf8(ProgramDirectory() + "\\command_line_recorder.exe").c_str(),
                        WideFromUtf8(game).c_str(), TRUE));
  const ScopedVariable recordTo(L"VANTOR_RECORD_TO", dir / "record.txt");
  const ScopedCurrentDirectory current(dir.Path());

  ProcessCommand command;
  command.executable = game;
  command.commandLine = "\"" + game + "\" -win  \"two words\" \xc3\xa9\t";
  SessionSignals signals;
  const ProcessOutcome outcome = RunAndWait(command, signals, nullptr);
  EXPECT_FALSE(outcome.stopped);
  EXPECT_EQ(outcome.startError, 0);
  EXPECT_EQ(outcome.waitError, 0);
  EXPECT_EQ(outcome.exitStatus, 7);
  EXPECT_EQ(ReadFileText(dir / "record.txt"), command.commandLine + "\n" + dir.Path() + "\n");
}

TEST(WindowsProcess, AProgramThatCannotStartGivesTheSystemsError) {
  TempFolder dir;
  ProcessCommand command;
  command.executable = dir / "no game.exe";
  command.commandLine = "\"" + command.executable + "\" -win";
  SessionSignals signals;
  const ProcessOutcome outcome = RunAndWait(command, signals, nullptr);
  EXPECT_FALSE(outcome.stopped);
  EXPECT_TRUE(IsNoSuchFileError(outcome.startError)) << outcome.startError;
}

// A program whose path is 300 characters long: it starts, named by its short
// name, or where the system cannot start it from so long a path (Wine
// cannot, nor Windows on a volume without short names), the player hears
// that the name is too long, not that the file is missing.
TEST(WindowsProcess, AProgramOfALongPathStartsOrIsToldTooLong) {
  TempFolder dir;
  std::string game = dir.Path();
  while (game.size() < 280) {
    game += "\\a long folder name of the game";
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + WideFromUtf8(game)).c_str(), nullptr));
  }
  game += "\\" + std::string(299 - game.size(), 'g') + ".exe";
  ASSERT_GE(WideFromUtf8(game).size(), 300u);
  ASSERT_TRUE(CopyFileW(WideFromUtf8(ProgramDirectory() + "\\command_line_recorder.exe").c_str(),
                        (L"\\\\?\\" + WideFromUtf8(game)).c_str(), TRUE));
  const ScopedVariable recordTo(L"VANTOR_RECORD_TO", dir / "record.txt");

  ProcessCommand command;
  command.executable = game;
  command.commandLine = "\"" + game + "\" -win";
  SessionSignals signals;
  const ProcessOutcome outcome = RunAndWait(command, signals, nullptr);
  if (outcome.startError == 0) {
    EXPECT_EQ(outcome.exitStatus, 7);
    EXPECT_EQ(ReadFileText(dir / "record.txt").substr(0, command.commandLine.size()), command.commandLine);
  } else {
    EXPECT_EQ(outcome.startError, ERROR_FILENAME_EXCED_RANGE);
  }
}

// Waits, at most 20 s, until the file at `path` holds `text`; its content.
std::string AwaitText(const std::string& path, const std::string& text) {
  std::string content;
  for (int wait = 0; (content = ReadFileText(path)).find(text) == std::string::npos && wait < 400; ++wait) Sleep(50);
  return content;
}

// What the system does at log-off to the launcher's session window, once
// the game plays (its record holds `playing`): asks, then tells, and waits
// for that answer. `sentAt` takes the time it began.
void EndTheSessionOnce(const std::string& record, const std::string& playing, std::atomic<ULONGLONG>& sentAt) {
  AwaitText(record, playing);
  HWND window = FindWindowExW(nullptr, nullptr, L"VantorSessionEnd", nullptr);
  sentAt = GetTickCount64();
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK, 5000, &answer);
  SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
}

// The end of the user's session reaches the game while the launcher still
// holds its own answer: a game with a window is asked and told as the
// system would, and may end itself; one that plays on, or a console game,
// is ended once the time the system gives it is nearly up.
TEST(WindowsProcess, TheEndOfTheSessionIsPassedOnToTheGame) {
  if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) GTEST_SKIP() << "no display: run under xvfb-run";
  const struct {
    const char* program;
    const char* window;   // how the game takes the end, or empty for a console game
    const char* playing;  // the record's line once the game plays
    const char* heard;    // what the game records after that line
    int exitStatus;       // -1: any
  } cases[] = {
      {"test_windowed_game.exe", "quit", "window of process ",
       "query end session 80000000\nend session 80000000\nquit\n", 5},
      // Ended by force: with 0, as Wine's own session end ends a program.
      {"test_windowed_game.exe", "stay", "window of process ", "query end session 80000000\nend session 80000000\n", 0},
      // Asked, it answers no more: it is waited for no longer than the others.
      {"test_windowed_game.exe", "hang", "window of process ", "query end session 80000000\n", 0},
      // Its console closed: Wine ends it without calling its handler, Windows after.
      {"test_game.exe", "", "errormode=", "", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + std::string(" ") + c.window);
    TempFolder dir;
    const std::string record = dir / "record.txt";
    const ScopedVariable recordTo(L"VANTOR_GAME_RECORD", record);
    const ScopedVariable playFor(L"VANTOR_GAME_SLEEP_MS", "30000");
    const ScopedVariable window(L"VANTOR_GAME_WINDOW", c.window);
    const ScopedVariable exitWith(L"VANTOR_GAME_EXIT", "5");
    ProcessCommand command;
    command.executable = ProgramDirectory() + "\\" + c.program;
    command.commandLine = "\"" + command.executable + "\"";
    std::atomic<ULONGLONG> sentAt{0};
    std::future<void> ending;
    {
      SessionSignals signals;
      ending = std::async(std::launch::async, EndTheSessionOnce, record, c.playing, std::ref(sentAt));
      const ProcessOutcome outcome = RunAndWait(command, signals, nullptr);
      std::cout << "[ timing   ] " << c.program << " " << c.window << ": the game ended " << GetTickCount64() - sentAt
                << " ms after the session's end began\n";
      EXPECT_EQ(outcome.startError, 0);
      EXPECT_EQ(outcome.waitError, 0);
      if (c.exitStatus >= 0) {
        EXPECT_EQ(outcome.exitStatus, c.exitStatus);
      }
      const std::string content = ReadFileText(record);
      const size_t playing = content.find(c.playing);
      ASSERT_NE(playing, std::string::npos) << content;
      EXPECT_EQ(content.substr(content.find('\n', playing) + 1), c.heard);
      // Still held: the session may end only once the session object is gone.
      EXPECT_EQ(ending.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    }
    EXPECT_EQ(ending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  }
}

}  // namespace
