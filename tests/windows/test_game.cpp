// A stand-in for a game, for the end-to-end runs of vantor.exe. It appends
// what it saw, in UTF-8, to the file named by VANTOR_GAME_RECORD:
//   cmdline=<its command line, exactly>
//   cwd=<its current directory>
//   errormode=<the error mode it started with>
//   file <path>=<content, or <missing>>   for each path in VANTOR_GAME_LOOK
// Then, as told: VANTOR_GAME_DELETE deletes the files it lists,
// VANTOR_GAME_HOLD ("<ms>|<path>|...") leaves a helper process behind that
// holds the paths open, without sharing their deletion, for <ms> after the
// game has ended (it records "helper lets go" before it does),
// VANTOR_GAME_SLEEP_MS waits (and records "slept" once done), and
// VANTOR_GAME_EXIT is its exit code (0 without it). Lists are separated by
// "|", which no Windows path holds.
#include <windows.h>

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

}  // namespace

int main() {
  if (const std::wstring helperMs = Variable(L"VANTOR_GAME_HELPER_MS"); !helperMs.empty()) {
    Sleep(static_cast<DWORD>(std::stoul(helperMs)));
    Record("helper lets go\n");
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
  Record(record);
  if (const std::vector<std::wstring> hold = PathList(L"VANTOR_GAME_HOLD"); !hold.empty()) LeaveHelperHolding(hold);
  if (const std::wstring sleep = Variable(L"VANTOR_GAME_SLEEP_MS"); !sleep.empty()) {
    Sleep(static_cast<DWORD>(std::stoul(sleep)));
    Record("slept\n");
  }
  const std::wstring exitCode = Variable(L"VANTOR_GAME_EXIT");
  return exitCode.empty() ? 0 : std::stoi(exitCode);
}
