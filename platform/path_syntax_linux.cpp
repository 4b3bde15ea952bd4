/*
 * Turns a script's path text into absolute Linux components and writes such components back as
 * text. Splitting puts the base's components first and the text's own after them, and leaves the
 * volume empty.
 */
#include "platform/path_components.h"
#include "platform/path_syntax.h"

namespace {

using Components = std::vector<std::string>;

void AppendBaseComponents(const std::string& base, Components& components) {
  // An empty base adds nothing below, so the current directory alone remains.
  if (base.empty() || base[0] != '/') AppendPathComponents(CurrentDirectoryForPaths(), 0, "/", components);
  AppendPathComponents(base, 0, "/", components);
}

// Room for the components of most paths, so that splitting one takes a
// single allocation.
constexpr size_t kUsualComponentCount = 16;

}  // namespace

SplitPath AbsoluteSplitPath(const std::string& text, const std::string& base) {
  SplitPath path;
  path.components.reserve(kUsualComponentCount);
  if (text.empty() || !IsPathSeparator(text[0])) AppendBaseComponents(base, path.components);
  // Marks where the base's part ends: for "data\a.txt" in "/opt/game" it is 2, and the list ends
  // up with 4 components. An empty text adds none, so "game" is not mistaken for its own last
  // name.
  const size_t ownStart = path.components.size();
  AppendPathComponents(text, 0, "/\\", path.components);
  path.directory = TextNamesDirectory(text, ownStart == path.components.size() ? nullptr : &path.components.back());
  return path;
}

std::string FullPathText(const SplitPath& path) {
  // The extra 1 leaves room for a closing "/".
  size_t length = path.volume.size() + 1;
  for (const std::string& component : path.components) length += component.size() + 1;
  std::string text;
  text.reserve(length);
  text = path.volume;
  for (const std::string& component : path.components) text.append("/").append(component);
  if (path.components.empty() || path.directory) text += '/';
  return text;
}

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsInsideDirectory(const std::string& path, const std::string& directory) {
  return IsInsideDirectoryWith(path, directory, "/");
}

const bool kDrivesAreDirectoryNames = true;
const char kPathSeparator = '/';

std::string EntryKey(const std::string& path) { return WithoutTrailingSeparators(path); }

// Must agree with WithoutTrailingSeparators, which leaves "/" whole.
bool EntryKeyIsPath(const std::string& path) { return path.size() <= 1 || path.back() != '/'; }
