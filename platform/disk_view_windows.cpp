#include <windows.h>

#include "platform/disk_view.h"
#include "platform/wide_text_windows.h"

namespace {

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
  facts.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  facts.fileSystem = facts.ownFileSystem = VolumeOf(wide);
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

std::string LinkText(const std::string&) { return ""; }
