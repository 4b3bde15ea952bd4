#include <windows.h>

#include <utility>
#include <vector>

#include "platform/game_end_windows.h"
#include "platform/game_processes_windows.h"
#include "platform/inherited_handles_windows.h"
#include "platform/process.h"
#include "platform/session_wait_windows.h"
#include "platform/wide_text_windows.h"
#include "report/restore_command.h"

namespace {

// Gives 0 with the exit code in `exitStatus`, or the error of a failed wait
// (or of a game that could not be ended with the user's session). `ended`
// tells whether the session's end ended the whole game meanwhile.
int WaitForExit(HANDLE process, GameProcesses& game, SessionSignals& signals, int& exitStatus, bool& ended) {
  for (bool signalled = false; !signalled;) {
    if (signals.TakeSignalToForward() == WM_ENDSESSION) {
      if (const int error = EndGameWithTheSession(game, SessionEndFlags())) return error;
      ended = true;
      break;
    }
    if (const int error = WaitForObjectOrStop(process, signalled)) return error;
  }
  DWORD code = 0;
  if (!GetExitCodeProcess(process, &code)) return static_cast<int>(GetLastError());
  exitStatus = static_cast<int>(code);
  return 0;
}

// How often the programs the game left running are looked at.
constexpr DWORD kLingeringLookMs = 100;

// Once the game's own process has ended: waits until the programs it
// started have ended too, or the player ends the wait; the end of the
// user's session is passed on to them as to the game.
int WaitForTheRest(GameProcesses& game, SessionSignals& signals, LingeringWatch* lingering, ProcessOutcome& outcome) {
  bool told = false;
  int error = 0;
  for (bool ignored = false;;) {
    if (signals.TakeSignalToForward() == WM_ENDSESSION) {
      error = EndGameWithTheSession(game, SessionEndFlags());
      break;
    }
    const std::vector<RunningProgram> programs = game.Running();
    if (programs.empty() && game.AllEnded()) break;
    if (!programs.empty()) {
      told = lingering != nullptr;
      if (lingering && lingering->PutBackNow(programs)) {
        outcome.leftRunning = programs;
        break;
      }
    }
    if ((error = WaitForObjectOrStop(nullptr, ignored, kLingeringLookMs)) != 0) break;
  }
  if (told) lingering->WaitOver();
  return error;
}

// `path` in the \\?\ form, which the system takes at any length.
std::wstring Extended(const std::wstring& path) {
  if (path.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + path.substr(2);
  return L"\\\\?\\" + path;
}

// `path` without the \\?\ form's prefix.
std::wstring Plain(const std::wstring& path) {
  if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + path.substr(8);
  if (path.compare(0, 4, L"\\\\?\\") == 0) return path.substr(4);
  return path;
}

// The system takes no program path of MAX_PATH characters or more from a
// command line. Such a program is named to CreateProcessW apart: by its
// short (8.3) name where its volume keeps short names and that one is short
// enough, else in the \\?\ form, which a system with long paths enabled may
// take. Empty for a path short enough, which the command line names.
std::wstring LongProgramName(const std::wstring& executable) {
  if (executable.size() < MAX_PATH) return {};
  const std::wstring extended = Extended(executable);
  std::wstring shortName(32768, L'\0');
  const DWORD length = GetShortPathNameW(extended.c_str(), shortName.data(), 32768);
  if (length == 0 || length >= 32768) return extended;
  shortName = Plain(shortName.substr(0, length));
  return shortName.size() < MAX_PATH ? shortName : extended;
}

// Whether `error`, from starting a long program that exists, can only be
// the length of its path: the system says "not found" (Windows), "invalid
// name" or "invalid handle" (Wine) for a path it cannot take.
bool SaysPathTooLong(int error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
         error == ERROR_INVALID_HANDLE;
}

// The attribute list that hands the game exactly the handles it is to
// inherit (HandlesTheGameInherits), and no other inheritable handle of the
// launcher's.
class InheritedHandleList {
 public:
  explicit InheritedHandleList(std::vector<HANDLE> handles) : m_handles(std::move(handles)) {
    if (m_handles.empty()) return;
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    m_storage.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_storage.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
    if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, m_handles.data(),
                                   m_handles.size() * sizeof(HANDLE), nullptr, nullptr)) {
      DeleteProcThreadAttributeList(list);
      return;
    }
    m_list = list;
  }
  ~InheritedHandleList() {
    if (m_list) DeleteProcThreadAttributeList(m_list);
  }
  InheritedHandleList(const InheritedHandleList&) = delete;
  InheritedHandleList& operator=(const InheritedHandleList&) = delete;

  LPPROC_THREAD_ATTRIBUTE_LIST Get() const { return m_list; }

 private:
  std::vector<HANDLE> m_handles;
  std::vector<char> m_storage;
  LPPROC_THREAD_ATTRIBUTE_LIST m_list = nullptr;
};

// Gives 0 or why the program could not be started. A long program that
// exists but cannot be found all the same is one the system cannot start
// from so long a path: that is what the player is told.
int Start(const ProcessCommand& command, PROCESS_INFORMATION& process) {
  const std::wstring executable = WideFromUtf8(command.executable);
  const std::wstring program = LongProgramName(executable);
  std::wstring commandLine = WideFromUtf8(command.commandLine);
  const InheritedHandleList inherited(HandlesTheGameInherits());
  STARTUPINFOEXW startup = {};
  startup.StartupInfo.cb = sizeof startup;
  startup.lpAttributeList = inherited.Get();
  // Suspended until it is in the game's job, so that nothing it starts escapes.
  const DWORD flags =
      CREATE_DEFAULT_ERROR_MODE | CREATE_SUSPENDED | (inherited.Get() ? EXTENDED_STARTUPINFO_PRESENT : 0);
  if (CreateProcessW(program.empty() ? nullptr : program.c_str(), commandLine.data(), nullptr, nullptr,
                     inherited.Get() != nullptr, flags, nullptr, nullptr, &startup.StartupInfo, &process))
    return 0;
  const int error = static_cast<int>(GetLastError());
  const bool exists = GetFileAttributesW(Extended(executable).c_str()) != INVALID_FILE_ATTRIBUTES;
  if (!program.empty() && exists && SaysPathTooLong(error)) return ERROR_FILENAME_EXCED_RANGE;
  return error;
}

}  // namespace

// The command line is the one string: its first token names the program, a
// mode's by its full path (a program of a long path is named apart, see
// LongProgramName); the system finds a player's command as it finds any.
// CREATE_DEFAULT_ERROR_MODE: the game gets the system's error boxes back,
// whatever the launcher turned off for itself.
ProcessOutcome RunAndWait(const ProcessCommand& command, SessionSignals& signals, LingeringWatch* lingering) {
  ProcessOutcome outcome;
  PROCESS_INFORMATION process = {};
  GameProcesses game;
  outcome.stopped = !signals.RunUnlessStopped([&] { outcome.startError = Start(command, process); });
  if (outcome.stopped || outcome.startError != 0) return outcome;
  game.Take(process.hProcess, process.dwProcessId);
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  bool ended = false;
  outcome.waitError = WaitForExit(process.hProcess, game, signals, outcome.exitStatus, ended);
  if (outcome.waitError == 0 && !ended) outcome.waitError = WaitForTheRest(game, signals, lingering, outcome);
  CloseHandle(process.hProcess);
  return outcome;
}

long long OwnProcessId() { return GetCurrentProcessId(); }

std::string OwnDirectory() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return "";
  path.resize(length);
  return Utf8FromWide(path.substr(0, path.find_last_of(L"\\/") + 1));
}

std::string CheckProgramWord() {
  const std::string directory = OwnDirectory();
  return directory.empty() ? "vantor-check.exe" : ShellWord(directory + "vantor-check.exe");
}
