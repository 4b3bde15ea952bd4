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

void PrintOptions(const char* who, int argc, wchar_t** argv) {
  std::printf("  [%s] started with %d option(s):", who, argc - 1);
  for (int i = 1; i < argc; ++i) std::printf(" [%s]", Utf8(argv[i]).c_str());
  std::printf("\n");
}

void WaitForPlayerIfAlone() {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) != 1) return;
  std::printf("\n  Press Enter to end the game.\n");
  std::fflush(stdout);
  std::getchar();
}
