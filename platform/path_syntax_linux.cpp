#include "platform/directory_entries.h"
#include "platform/path_syntax.h"

namespace {

using Components = std::vector<std::string>;

// Appends the non-empty components of `path`, split at every character in
// `separators`.
void AppendComponents(const std::string& path, const char* separators, Components& components) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of(separators, start);
    if (end == std::string::npos) end = path.size();
    if (end > start) components.push_back(path.substr(start, end - start));
    start = end + 1;
  }
}

std::string CurrentDirectoryForPaths() {
  std::string directory;
  // Start-up checks it; should it vanish later all the same, paths still lead
  // into it, where nothing can be found or made, rather than anywhere else.
  return CurrentDirectory(directory) == 0 ? directory : UnnamedCurrentDirectory();
}

Components BaseComponents(const std::string& base) {
  Components components;
  if (base.empty() || base[0] != '/') AppendComponents(CurrentDirectoryForPaths(), "/", components);
  AppendComponents(base, "/", components);
  return components;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

SplitPath AbsoluteSplitPath(const std::string& text, const std::string& base) {
  Components own;
  AppendComponents(text, "/\\", own);
  SplitPath path;
  path.directory = own.empty() || IsSeparator(text.back()) || own.back() == "." || own.back() == "..";
  if (text.empty() || !IsSeparator(text[0])) path.components = BaseComponents(base);
  path.components.insert(path.components.end(), own.begin(), own.end());
  return path;
}

std::string FullPathText(const SplitPath& path) {
  std::string text = path.volume;
  for (const std::string& component : path.components) text.append("/").append(component);
  if (path.components.empty() || path.directory) text += '/';
  return text;
}
