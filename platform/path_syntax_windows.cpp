#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/path_components.h"
#include "platform/path_syntax.h"
#include "platform/wide_text_windows.h"

namespace {

using Components = std::vector<std::string>;

// A text split as written, before anything is taken from a base.
struct WrittenPath {
  std::string volume;
  bool network = false;
  // Whether the components start at the volume's root.
  bool rooted = false;
  Components components;
  bool directory = false;
};

// Two separators and a name make a network path; a colon before any
// separator ends a drive. A third separator at the start makes no host name,
// so such a text is only rooted.
WrittenPath Split(const std::string& text) {
  WrittenPath path;
  size_t start = 0;
  if (text.size() > 2 && IsPathSeparator(text[0]) && IsPathSeparator(text[1]) && !IsPathSeparator(text[2])) {
    start = std::min(text.find_first_of("\\/", 2), text.size());
    path.volume = "\\\\" + text.substr(2, start - 2);
    path.network = true;
    path.rooted = true;
  } else {
    path.volume = DrivePrefix(text);
    start = path.volume.size();
    path.rooted = start < text.size() && IsPathSeparator(text[start]);
  }
  AppendPathComponents(text, start, "\\/", path.components);
  path.directory = TextNamesDirectory(text, path.components.empty() ? nullptr : &path.components.back());
  return path;
}

// The current directory of `drive` ("D:"), which the system keeps for each
// drive besides the process's own; its root when it has none.
std::string DriveCurrentDirectory(const std::string& drive) {
  const std::wstring wideDrive = WideFromUtf8(drive);
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFullPathNameW(wideDrive.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) return drive + "\\";
    // Too small, the call gives the size it needs, the final null included.
    if (length < buffer.size()) {
      buffer.resize(length);
      return Utf8FromWide(buffer);
    }
    buffer.resize(length);
  }
}

// The directory a text with the volume `volume` (perhaps none) and no root
// of its own is taken in. The system gives current directories as full
// paths, so they are only split.
SplitPath BaseDirectory(const std::string& volume, const std::string& base) {
  if (!base.empty()) return AbsoluteSplitPath(base, "");
  WrittenPath current = Split(volume.empty() ? CurrentDirectoryForPaths() : DriveCurrentDirectory(volume));
  return {current.volume, std::move(current.components), true};
}

}  // namespace

SplitPath AbsoluteSplitPath(const std::string& text, const std::string& base) {
  const WrittenPath own = Split(text);
  SplitPath path;
  path.directory = own.directory;
  if (own.network || (own.rooted && !own.volume.empty())) {
    path.volume = own.volume;
    path.components = own.components;
    return path;
  }
  SplitPath from = BaseDirectory(own.volume, base);
  path.volume = own.volume.empty() ? from.volume : own.volume;
  if (!own.rooted) path.components = std::move(from.components);
  path.components.insert(path.components.end(), own.components.begin(), own.components.end());
  return path;
}

std::string FullPathText(const SplitPath& path) {
  std::string text = path.volume;
  for (const std::string& component : path.components) text.append("\\").append(component);
  if (path.components.empty() || path.directory) text += '\\';
  return text;
}

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

bool IsInsideDirectory(const std::string& path, const std::string& directory) {
  return IsInsideDirectoryWith(path, directory, "\\/");
}

const bool kDrivesAreDirectoryNames = false;
const char kPathSeparator = '\\';

std::string EntryKey(const std::string& path) {
  std::string key = WithoutTrailingSeparators(path);
  for (char& c : key) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

bool EntryKeyIsPath(const std::string&) { return false; }
