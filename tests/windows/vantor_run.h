#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "tests/windows/windows_files.h"

// vantor.exe run end to end under Wine, as a shortcut or another program
// starts it: one exact command-line string through CreateProcessW.

// One box or dialog the player would have seen, as the dialog-probe build
// records it.
struct SeenDialog {
  bool isMessageBox = false;  // else the several-messages log dialog
  std::string title;
  std::string icon;
  std::string message;            // a box's whole text; a dialog's latest message
  std::vector<std::string> rows;  // a log dialog's messages, oldest first
};

struct VantorOutcome {
  bool ended = false;  // false: still running at the time-out, then killed
  DWORD exitCode = 0;  // the full 32 bits: start-up stopping gives 0xFFFFFFFF
  std::vector<SeenDialog> dialogs;
};

struct VantorRun {
  // What follows the program on the command line, exactly, usually from a
  // leading space on; the program itself comes first, quoted.
  std::string arguments;
  std::string directory;                    // its current directory
  std::map<std::wstring, std::string> env;  // added to the test's environment
};

// A running dialog-probe build of vantor.exe: the launcher as shipped, but
// each box and dialog is recorded and answered with OK instead of shown, so
// that runs need no one to close them. Killed if still running when it goes.
class VantorProcess {
 public:
  explicit VantorProcess(const VantorRun& run);
  ~VantorProcess();
  VantorProcess(const VantorProcess&) = delete;
  VantorProcess& operator=(const VantorProcess&) = delete;

  bool Started() const { return m_process.hProcess != nullptr; }
  DWORD ProcessId() const { return m_process.dwProcessId; }
  // Waits for it to end, at most `milliseconds`.
  VantorOutcome Finish(DWORD milliseconds = 60000);

 private:
  TempFolder m_records;
  PROCESS_INFORMATION m_process = {};
};

VantorOutcome RunVantor(const VantorRun& run);

// The dialog-probe build and the test games, beside the test program.
std::string ProbePath();
std::string TestGamePath();
std::string TestWindowedGamePath();  // the test game built as a GUI program

// Whether Wine has a display to make windows on. Without one the toolkit
// cannot even create a box, recorded or not: run under xvfb-run.
bool HaveDisplay();

// Polls until `path` has content, at most `milliseconds`; its content.
std::string AwaitFileText(const std::string& path, DWORD milliseconds = 20000);
