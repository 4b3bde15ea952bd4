#include <gtest/gtest.h>
#include <windows.h>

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
  const ProcessOutcome outcome = RunAndWait(command, signals);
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
  const ProcessOutcome outcome = RunAndWait(command, signals);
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
  const ProcessOutcome outcome = RunAndWait(command, signals);
  if (outcome.startError == 0) {
    EXPECT_EQ(outcome.exitStatus, 7);
    EXPECT_EQ(ReadFileText(dir / "record.txt").substr(0, command.commandLine.size()), command.commandLine);
  } else {
    EXPECT_EQ(outcome.startError, ERROR_FILENAME_EXCED_RANGE);
  }
}

}  // namespace
