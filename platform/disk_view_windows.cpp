#include <windows.h>

#include <cstring>
#include <memory>

#include "platform/disk_view.h"
#include "platform/wide_text_windows.h"

namespace {

// Closes the handle when it goes.
struct ReadOnlyFile {
  explicit ReadOnlyFile(const std::string& path)
      : handle(CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~ReadOnlyFile() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  HANDLE handle;
};

bool ReadFully(HANDLE file, char* buffer, DWORD size) {
  while (size > 0) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, size, &got, nullptr) || got == 0) return false;
    buffer += got;
    size -= got;
  }
  return true;
}

// The volume's serial number tells file systems apart.
unsigned long long VolumeOf(const std::wstring& path) {
  wchar_t volume[MAX_PATH + 1];
  DWORD serial = 0;
  if (!GetVolumePathNameW(path.c_str(), volume, MAX_PATH + 1) ||
      !GetVolumeInformationW(volume, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
    return 0;
  return serial;
}

}  // namespace

EntryFacts FactsOf(const std::string& path) {
  EntryFacts facts;
  const std::wstring wide = WideFromUtf8(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  facts.exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!facts.exists) return facts;
  facts.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  facts.regular = !facts.directory;
  facts.fileSystem = VolumeOf(wide);
  return facts;
}

// Windows keeps no run permission, and a folder's read-only attribute does
// not keep files out of it.
bool Permits(const std::string& path, Permission permission) {
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (permission != Permission::write || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
  return (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

bool SameFileContent(const std::string& first, const std::string& second) {
  const ReadOnlyFile one(first), two(second);
  LARGE_INTEGER oneSize, twoSize;
  if (one.handle == INVALID_HANDLE_VALUE || two.handle == INVALID_HANDLE_VALUE ||
      !GetFileSizeEx(one.handle, &oneSize) || !GetFileSizeEx(two.handle, &twoSize) ||
      oneSize.QuadPart != twoSize.QuadPart)
    return false;
  constexpr DWORD kChunk = 1 << 16;
  const std::unique_ptr<char[]> a(new char[kChunk]), b(new char[kChunk]);
  for (long long left = oneSize.QuadPart; left > 0;) {
    const DWORD chunk = left < kChunk ? static_cast<DWORD>(left) : kChunk;
    if (!ReadFully(one.handle, a.get(), chunk) || !ReadFully(two.handle, b.get(), chunk)) return false;
    if (std::memcmp(a.get(), b.get(), chunk) != 0) return false;
    left -= chunk;
  }
  return true;
}
