#include "platform/path_components.h"

#include <cstring>

#include "platform/directory_entries.h"

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

void AppendPathComponents(const std::string& text, size_t start, const char* separators,
                          std::vector<std::string>& components) {
  const auto isSeparator = [separators](char c) {
    for (const char* s = separators; *s != '\0'; ++s)
      if (c == *s) return true;
    return false;
  };
  size_t begin = start;
  for (size_t at = start; at <= text.size(); ++at) {
    if (at < text.size() && !isSeparator(text[at])) continue;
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
  const auto isSeparator = [separators](char c) { return c != '\0' && std::strchr(separators, c) != nullptr; };
  size_t length = directory.size();
  while (length > 0 && isSeparator(directory[length - 1])) --length;
  return path.size() > length && path.compare(0, length, directory, 0, length) == 0 && isSeparator(path[length]);
}
