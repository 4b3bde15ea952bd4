#include "platform/path_components.h"
#include "platform/path_syntax.h"

namespace {

using Components = std::vector<std::string>;

Components BaseComponents(const std::string& base) {
  Components components;
  if (base.empty() || base[0] != '/') AppendPathComponents(CurrentDirectoryForPaths(), 0, "/", components);
  AppendPathComponents(base, 0, "/", components);
  return components;
}

}  // namespace

SplitPath AbsoluteSplitPath(const std::string& text, const std::string& base) {
  Components own;
  AppendPathComponents(text, 0, "/\\", own);
  SplitPath path;
  path.directory = TextNamesDirectory(text, own);
  if (text.empty() || !IsPathSeparator(text[0])) path.components = BaseComponents(base);
  path.components.insert(path.components.end(), own.begin(), own.end());
  return path;
}

std::string FullPathText(const SplitPath& path) {
  std::string text = path.volume;
  for (const std::string& component : path.components) text.append("/").append(component);
  if (path.components.empty() || path.directory) text += '/';
  return text;
}

bool IsInsideDirectory(const std::string& path, const std::string& directory) {
  return IsInsideDirectoryWith(path, directory, "/");
}
