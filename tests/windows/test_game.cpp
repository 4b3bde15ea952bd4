// A stand-in for a game, for the end-to-end runs of vantor.exe. It appends
// what it saw, in UTF-8, to the file named by VANTOR_GAME_RECORD:
//   cmdline=<its command line, exactly>
//   cwd=<its current directory>
//   errormode=<the error mode it started with>
//   file <path>=<content, or <missing>>   for each path in VANTOR_GAME_LOOK
// Then, as told: VANTOR_GAME_DELETE deletes the files it lists,
// VANTOR_GAME_WRITE makes the files it lists (holding "made by the game"),
// VANTOR_GAME_HOLD ("<ms>|<path>|...") leaves a helper process behind that
// holds the paths open, without sharing their deletion, for <ms> after the
// game has ended; it then records "helper saw <path>=<content>" for each
// path in VANTOR_GAME_LOOK, as a real game started by a launcher that has
// exited would read them, and "helper lets go" before it ends (with
// VANTOR_GAME_WINDOW it plays in a window instead, as the game does),
// VANTOR_GAME_SLEEP_MS waits (and records "slept" once done), and
// VANTOR_GAME_EXIT is its exit code (0 without it). Lists are separated by
// "|", which no Windows path holds.
// VANTOR_GAME_WINDOW makes it a game that plays in a window for the time it
// would have waited: it records "window of process <id>" once the window is
// up, then each WM_QUERYENDSESSION and WM_ENDSESSION as "query end session
// <lParam in hex>" and "end session <lParam in hex>" ("session goes on" for
// one that says so); told that the session ends, "quit" ends it (recording
// "quit"), "stay" plays on; "hang" stops answering once asked, for the rest
// of its time. Built as a GUI program too (test_windowed_game), a game with
// no console.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(length > 0 ? length - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

std::wstring Variable(const wchar_t* name) {
  wchar_t value[32768];
  const DWORD length = GetEnvironmentVariableW(name, value, 32768);
  return length > 0 && length < 32768 ? std::wstring(value, length) : std::wstring();
}

std::vector<std::wstring> PathList(const wchar_t* name) {
  std::vector<std::wstring> paths;
  const std::wstring list = Variable(name);
  for (size_t start = 0; start < list.size();) {
    size_t end = list.find(L'|', start);
    if (end == std::wstring::npos) end = list.size();
    if (end > start) paths.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

std::string Content(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string content;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
  CloseHandle(file);
  return content;
}

void Record(const std::string& text) {
  HANDLE file = CreateFileW(Variable(L"VANTOR_GAME_RECORD").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

// Opens each path for the helper to inherit and starts the helper, a copy
// of this program told by VANTOR_GAME_HELPER_MS how long to live; the game's
// own handles go when it ends.
void LeaveHelperHolding(const std::vector<std::wstring>& holdList) {
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  for (size_t i = 1; i < holdList.size(); ++i)
    if (CreateFileW(holdList[i].c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr) == INVALID_HANDLE_VALUE)
      Record("cannot hold " + Utf8(holdList[i]) + "\n");
  SetEnvironmentVariableW(L"VANTOR_GAME_HELPER_MS", holdList[0].c_str());
  wchar_t self[MAX_PATH + 1];
  GetModuleFileNameW(nullptr, self, MAX_PATH + 1);
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" helper";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION helper = {};
  if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &helper)) {
    Record("cannot start the helper\n");
    return;
  }
  CloseHandle(helper.hThread);
  CloseHandle(helper.hProcess);
}

std::wstring g_atSessionEnd;  // VANTOR_GAME_WINDOW
ULONGLONG g_playEnd = 0;

std::string Hex(LPARAM value) {
  char text[20];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
  return text;
}

LRESULT CALLBACK GameWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_QUERYENDSESSION:
      Record("query end session " + Hex(lParam) + "\n");
      if (const ULONGLONG now = GetTickCount64(); g_atSessionEnd == L"hang" && now < g_playEnd)
        Sleep(static_cast<DWORD>(g_playEnd - now));
      return TRUE;
    case WM_ENDSESSION:
      Record(wParam ? "end session " + Hex(lParam) + "\n" : "session goes on\n");
      if (wParam && g_atSessionEnd == L"quit") PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Plays in a window of its own for `milliseconds`, serving its messages;
// gives whether it quit before.
bool PlayInAWindow(DWORD milliseconds) {
  g_playEnd = GetTickCount64() + milliseconds;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = GameWindowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"VantorTestGame";
  RegisterClassExW(&windowClass);
  if (CreateWindowExW(0, windowClass.lpszClassName, L"Test game", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                      nullptr, nullptr, windowClass.hInstance, nullptr) == nullptr) {
    Record("cannot make a window\n");
    return false;
  }
  Record("window of process " + std::to_string(GetCurrentProcessId()) + "\n");
  for (ULONGLONG now = GetTickCount64(); now < g_playEnd; now = GetTickCount64()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(g_playEnd - now), QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return true;
      DispatchMessageW(&message);
    }
  }
  return false;
}

}  // namespace

int main() {
  if (const std::wstring helperMs = Variable(L"VANTOR_GAME_HELPER_MS"); !helperMs.empty()) {
    // The helper of a game that plays in a window plays in one too.
    if (!(g_atSessionEnd = Variable(L"VANTOR_GAME_WINDOW")).empty()) {
      Record(PlayInAWindow(static_cast<DWORD>(std::stoul(helperMs))) ? "quit\n" : "slept\n");
      return 0;
    }
    Sleep(static_cast<DWORD>(std::stoul(helperMs)));
    std::string seen;
    for (const std::wstring& path : PathList(L"VANTOR_GAME_LOOK"))
      seen += "helper saw " + Utf8(path) + "=" + Content(path) + "\n";
    Record(seen + "helper lets go\n");
    return 0;
  }
  // Read before anything else can change it.
  const UINT errorMode = GetErrorMode();
  wchar_t directory[MAX_PATH + 1];
  GetCurrentDirectoryW(MAX_PATH + 1, directory);
  std::string record = "cmdline=" + Utf8(GetCommandLineW()) + "\ncwd=" + Utf8(directory) +
                       "\nerrormode=" + std::to_string(errorMode) + "\n";
  for (const std::wstring& path : PathList(L"VANTOR_GAME_LOOK"))
    record += "file " + Utf8(path) + "=" + Content(path) + "\n";
  for (const std::wstring& path : PathList(L"VANTOR_GAME_DELETE"))
    if (!DeleteFileW(path.c_str())) record += "cannot delete " + Utf8(path) + "\n";
  for (const std::wstring& path : PathList(L"VANTOR_GAME_WRITE")) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (file == INVALID_HANDLE_VALUE || !WriteFile(file, "made by the game", 16, &written, nullptr))
      record += "cannot make " + Utf8(path) + "\n";
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  Record(record);
  if (const std::vector<std::wstring> hold = PathList(L"VANTOR_GAME_HOLD"); !hold.empty()) LeaveHelperHolding(hold);
  const std::wstring sleep = Variable(L"VANTOR_GAME_SLEEP_MS");
  const DWORD playMs = sleep.empty() ? 0 : static_cast<DWORD>(std::stoul(sleep));
  g_atSessionEnd = Variable(L"VANTOR_GAME_WINDOW");
  if (!g_atSessionEnd.empty()) {
    Record(PlayInAWindow(playMs) ? "quit\n" : "slept\n");
  } else if (!sleep.empty()) {
    Sleep(playMs);
    Record("slept\n");
  }
  const std::wstring exitCode = Variable(L"VANTOR_GAME_EXIT");
  return exitCode.empty() ? 0 : std::stoi(exitCode);
}
