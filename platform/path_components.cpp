#include "platform/path_components.h"

#include <cstring>

#include "platform/directory_entries.h"

namespace {

// Whether `c` is one of the characters of `separators`.
bool IsOneOf(char c, const char* separators) { return c != '\0' && std::strchr(separators, c) != nullptr; }

}  // namespace

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

void AppendPathComponents(const std::string& text, size_t start, const char* separators,
                          std::vector<std::string>& components) {
  size_t begin = start;
  for (size_t at = start; at <= text.size(); ++at) {
    if (at < text.size() && !IsOneOf(text[at], separators)) continue;
    if (at > begin) components.emplace_back(text, begin, at - begin);
    begin = at + 1;
  }
}

std::string DrivePrefix(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon > text.find_first_of("\\/")) return {};
  return text.substr(0, colon + 1);
}

bool TextNamesDirectory(const std::string& text, const std::string* lastOwn) {
  return lastOwn == nullptr || IsPathSeparator(text.back()) || *lastOwn == "." || *lastOwn == "..";
}

std::string CurrentDirectoryForPaths() {
  std::string directory;
  // Start-up checks it; should it vanish later all the same, paths still lead
  // into it, where nothing can be found or made, rather than anywhere else.
  return CurrentDirectory(directory) == 0 ? directory : UnnamedCurrentDirectory();
}

bool IsInsideDirectoryWith(const std::string& path, const std::string& directory, const char* separators) {
  size_t length = directory.size();
  while (length > 0 && IsOneOf(directory[length - 1], separators)) --length;
  return path.size() > length && path.compare(0, length, directory, 0, length) == 0 &&
         IsOneOf(path[length], separators);
}
