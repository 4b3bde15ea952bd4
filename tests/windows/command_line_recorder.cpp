// A stand-in for a game: writes the command line it was given and its
// current directory, one per line, in UTF-8, to the file named by the
// environment variable VANTOR_RECORD_TO, and ends with exit code 7.
#include <windows.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(length > 0 ? length - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

}  // namespace

int main() {
  wchar_t recordTo[MAX_PATH + 1];
  if (GetEnvironmentVariableW(L"VANTOR_RECORD_TO", recordTo, MAX_PATH + 1) == 0) return 1;
  wchar_t directory[MAX_PATH + 1];
  GetCurrentDirectoryW(MAX_PATH + 1, directory);
  const std::string record = Utf8(GetCommandLineW()) + "\n" + Utf8(directory) + "\n";
  HANDLE file = CreateFileW(recordTo, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(file);
  return 7;
}
