#include <windows.h>

#include "platform/file_identity.h"
#include "platform/wide_text_windows.h"

// FAT keeps write times to two seconds, in 100-nanosecond ticks.
bool FileIdentity::SameSizeAndTime(const FileIdentity& other) const {
  const std::int64_t apart = modified > other.modified ? modified - other.modified : other.modified - modified;
  return size == other.size && apart < 20'000'000;
}

// Opened for its attributes only, sharing everything, so that no program
// that holds the file is disturbed; a link is itself, not its target.
FileIdentity IdentityOf(const std::string& path) {
  FileIdentity identity;
  const HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return identity;
  BY_HANDLE_FILE_INFORMATION info;
  const bool read = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!read) return identity;
  const DWORD attributes = info.dwFileAttributes;
  identity.kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? FileIdentity::Kind::link
                  : (attributes & FILE_ATTRIBUTE_DIRECTORY)   ? FileIdentity::Kind::directory
                                                              : FileIdentity::Kind::file;
  identity.volume = info.dwVolumeSerialNumber;
  identity.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  identity.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  identity.modified = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime);
  return identity;
}
