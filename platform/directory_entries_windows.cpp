#include <windows.h>

#include "platform/directory_entries.h"
#include "platform/wide_text_windows.h"

std::vector<std::string> DirectoryEntryNames(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry;
  const std::wstring pattern = WideFromUtf8(directory) + L"\\*";
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8FromWide(name));
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return names;
}

// The attributes of a symbolic link are its own, so a dangling link still
// counts. A file the system holds open without sharing (the page file) has
// none to give, yet exists.
bool EntryExists(const std::string& path) {
  if (GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

int CurrentDirectory(std::string& path) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) return static_cast<int>(GetLastError());
    // Too small, the call gives the size it needs, the final null included.
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(length);
  }
  path = Utf8FromWide(buffer);
  return 0;
}

// Windows keeps a process's current directory open, so it cannot be removed
// and its name is always to be had; "." reaches it all the same.
std::string UnnamedCurrentDirectory() { return "."; }
