#include <windows.h>

#include <cstdio>

#include "platform/environment.h"
#include "platform/state_directory.h"
#include "platform/wide_text_windows.h"

int SessionStateDirectory(std::string& directory) {
  std::string local;
  directory.clear();
  if (!EnvironmentValue("LOCALAPPDATA", local) || local.empty()) return ERROR_ENVVAR_NOT_FOUND;
  while (!local.empty() && (local.back() == '\\' || local.back() == '/')) local.pop_back();
  directory = local + "\\Vantor";
  if (CreateDirectoryW(WideFromUtf8(directory).c_str(), nullptr)) return 0;
  const DWORD error = GetLastError();
  if (error != ERROR_ALREADY_EXISTS) return static_cast<int>(error);
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(directory).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ERROR_DIRECTORY;
}

// Opened for its attributes only and through every link on the way, so that
// a junction, another drive letter, a short name or the \\?\ form all come
// to the folder itself.
std::string DirectoryIdentityKey(const std::string& path) {
  const HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return "";
  BY_HANDLE_FILE_INFORMATION info;
  const bool read = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!read || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return "";
  char key[48];
  std::snprintf(key, sizeof key, "%lx-%llx", static_cast<unsigned long>(info.dwVolumeSerialNumber),
                (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
  return key;
}
