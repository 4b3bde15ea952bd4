// Lives through a session as the launcher does: records, in the file its
// one argument names, "ready" once it watches for the end of the user's
// session, "stopped" when that end arrived, and "rolled back" after a
// second's work, just before its session object goes away.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "platform/session_signals.h"

namespace {

void Append(const std::wstring& path, const std::string& line) {
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

int main() {
  // The wide command line: the record's path need not fit the ANSI code page.
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (count != 2) return 2;
  const std::wstring record = arguments[1];
  SessionSignals signals;
  Append(record, "ready\n");
  while (!signals.StopRequested()) signals.WaitForSignal();
  Append(record, "stopped\n");
  Sleep(1000);
  Append(record, "rolled back\n");
  return 0;
}
