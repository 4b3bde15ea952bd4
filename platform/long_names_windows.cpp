#include <windows.h>

#include "platform/long_names.h"
#include "platform/wide_text_windows.h"

namespace {

// The name as stored of the entry `path`; false when there is none. Each
// component is looked up by itself: GetLongPathNameW keeps the letter case
// as written, and gives up on a path whose tail does not exist.
bool StoredName(const std::string& path, std::string& name) {
  WIN32_FIND_DATAW found;
  HANDLE search =
      FindFirstFileExW(WideFromUtf8(path).c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  name = Utf8FromWide(found.cFileName);
  return true;
}

}  // namespace

bool FileSystemMatchesNames() { return true; }

void UseLongNames(SplitPath& path) {
  std::string directory = path.volume;
  size_t first = 0;
  // A share is no entry of a directory that could be looked up: the names
  // below it are.
  if (directory.compare(0, 2, "\\\\") == 0) {
    if (path.components.empty()) return;
    directory.append("\\").append(path.components[0]);
    first = 1;
  }
  for (size_t i = first; i < path.components.size(); ++i) {
    std::string& component = path.components[i];
    // The search takes these as wildcards, which would name some other
    // entry; no stored name holds them.
    if (component.find_first_of("*?<>\"") != std::string::npos) return;
    std::string stored;
    if (!StoredName(directory + "\\" + component, stored)) return;
    component = stored;
    directory.append("\\").append(component);
  }
}
