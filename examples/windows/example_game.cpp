#include "example_game.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

std::string Utf8(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(length > 0 ? length - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

}  // namespace

std::wstring ProgramDirectory() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// C stdio rather than iostreams: linked statically, iostreams would make each
// program four times the size.
std::string FirstLine(const std::wstring& path) {
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (file == nullptr) return "(none)";
  char line[512] = "";
  const bool read = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  if (!read) return "(none)";
  line[std::strcspn(line, "\r\n")] = '\0';
  return line;
}

std::string OptionsLine(const char* who, int argc, wchar_t** argv) {
  std::string line = "  [" + std::string(who) + "] started with " + std::to_string(argc - 1) + " option(s):";
  for (int i = 1; i < argc; ++i) line += " [" + Utf8(argv[i]) + "]";
  return line + "\n";
}

void Show(const std::string& report) {
  std::fputs(report.c_str(), stdout);
  std::fflush(stdout);
  const wchar_t* output = _wgetenv(L"EXAMPLE_GAME_OUTPUT");
  if (output == nullptr || *output == L'\0') return;
  if (FILE* file = _wfopen(output, L"ab")) {
    std::fputs(report.c_str(), file);
    std::fclose(file);
  }
}

void WaitForPlayerIfAlone() {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) != 1) return;
  std::printf("\n  Press Enter to end the game.\n");
  std::fflush(stdout);
  std::getchar();
}
