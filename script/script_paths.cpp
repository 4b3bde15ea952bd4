#include "script/script_paths.h"

#include "platform/directory_entries.h"
#include "platform/long_names.h"
#include "platform/path_components.h"
#include "platform/path_syntax.h"
#include "platform/shell_shortcut.h"
#include "platform/system_error.h"
#include "report/report_error.h"
#include "report/translation.h"
#include "script/disk_names.h"
#include "script/env_expansion.h"
#include "script/written_files.h"

namespace {

using Components = std::vector<std::string>;

bool IsDots(const std::string& component, size_t count) {
  return component.size() == count && component[0] == '.' && component[count - 1] == '.';
}

// Drops "." components and lets each ".." remove the component before it, in
// place; false when a ".." had nothing left to remove.
bool ResolveDots(Components& components) {
  bool stayedBelowRoot = true;
  size_t kept = 0;
  for (std::string& component : components) {
    if (IsDots(component, 2)) {
      if (kept == 0)
        stayedBelowRoot = false;
      else
        --kept;
    } else if (!IsDots(component, 1)) {
      if (&components[kept] != &component) components[kept] = std::move(component);
      ++kept;
    }
  }
  components.resize(kept);
  return stayedBelowRoot;
}

bool HasShortcutExtension(const std::string& name) {
  static const std::string extension = ".lnk";
  if (name.size() < extension.size()) return false;
  for (size_t i = 0; i < extension.size(); ++i) {
    const char c = name[name.size() - extension.size() + i];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != extension[i]) return false;
  }
  return true;
}

// A path naming a shell shortcut becomes the shortcut's target; anything else
// named .lnk, a plain file say, stays as it is.
void FollowShortcut(SplitPath& path) {
  if (path.directory || path.components.empty() || !HasShortcutExtension(path.components.back())) return;
  std::string target;
  if (!ShortcutTarget(FullPathText(path), target)) return;
  SplitPath followed = AbsoluteSplitPath(target, "");
  // The system gives the target as a full path; should it hold dots all the
  // same, they are the shortcut's, not the script's, so nothing is reported.
  ResolveDots(followed.components);
  path = std::move(followed);
}

// Every step of ResolvePath but finding names in other letter case; false
// when a ".." climbed above the root.
bool ResolveAsWritten(const std::string& text, const std::string& base, SplitPath& path) {
  path = AbsoluteSplitPath(ExpandEnvironmentReferences(text), base);
  const bool belowRoot = ResolveDots(path.components);
  FollowShortcut(path);
  UseLongNames(path);
  return belowRoot;
}

// A text that names a file, split for the memo of directory texts: the base
// and the text's directory part as the key, and the file's name.
struct FileInDirectoryText {
  std::string key;
  std::string name;
};

// Whether the expanded text names a plain file in a directory: not a
// directory, not dots, not a shortcut, against an absolute base. Only then is
// the directory part resolved on its own the same as within the whole path.
bool SplitAsFileInDirectory(const std::string& expanded, const std::string& base, FileInDirectoryText& parts) {
  if (base.empty() || base[0] != '/') return false;
  size_t nameStart = expanded.size();
  while (nameStart > 0 && !IsPathSeparator(expanded[nameStart - 1])) --nameStart;
  if (nameStart == expanded.size()) return false;
  parts.name.assign(expanded, nameStart, std::string::npos);
  if (parts.name == "." || parts.name == ".." || HasShortcutExtension(parts.name)) return false;
  parts.key.reserve(base.size() + 1 + nameStart);
  parts.key.assign(base).append(1, '\0').append(expanded, 0, nameStart);
  return true;
}

// The key UseOnDiskNames knows the directory part of `expanded` by; false when
// its dots climb above the root, which is reported with the whole text.
bool WrittenDirectoryKey(const std::string& expanded, size_t nameLength, const std::string& base,
                         std::string& written) {
  SplitPath directory = AbsoluteSplitPath(expanded.substr(0, expanded.size() - nameLength), base);
  if (!ResolveDots(directory.components)) return false;
  written = DirectoryKey(directory.components);
  return true;
}

// The key of the directory part of `expanded`, split into `parts`, from the
// memo or worked out now; nullptr when its dots climb above the root.
const std::string* KeyOfDirectoryText(const std::string& expanded, const FileInDirectoryText& parts,
                                      const std::string& base, DiskNameCache& names) {
  const std::string* written = names.KeyOfWrittenDirectory(parts.key);
  if (written != nullptr) return written;
  std::string key;
  if (!WrittenDirectoryKey(expanded, parts.name.size(), base, key)) return nullptr;
  names.RememberKeyOfWrittenDirectory(parts.key, std::move(key));
  return names.KeyOfWrittenDirectory(parts.key);
}

// Most files of a script lie in directories that other files of it name too:
// once a directory text has been resolved, its files take one look at its
// listing. The key of the directory `text` names a file in, with the file's
// name in `name`; nullptr for a text the memo does not serve, and where the
// file system matches names itself, which may also shorten them (Windows).
const std::string* KnownDirectoryOfText(const std::string& text, const std::string& base, DiskNameCache& names,
                                        std::string& name) {
  if (FileSystemMatchesNames()) return nullptr;
  std::string storage;
  const std::string& expanded = ExpandedText(text, storage);
  FileInDirectoryText parts;
  if (!SplitAsFileInDirectory(expanded, base, parts)) return nullptr;
  const std::string* written = KeyOfDirectoryText(expanded, parts, base, names);
  name = std::move(parts.name);
  return written;
}

// Whether `path` is `directory`, a separator and `name`.
bool IsFileInDirectory(const std::string& path, const std::string& directory, const std::string& name) {
  return path.size() == directory.size() + 1 + name.size() && path.compare(0, directory.size(), directory) == 0 &&
         path[directory.size()] == '/' && path.compare(directory.size() + 1, name.size(), name) == 0;
}

// ResolvePath, and what ResolvePath with `asWritten` gives there, where it
// is asked for.
std::string Resolve(const std::string& text, const std::string& base, DiskNameCache& names, std::string* asWritten) {
  // The directory's own memo, which follows what the session changes, still
  // decides what is on disk.
  std::string name, resolved;
  const std::string* written = KnownDirectoryOfText(text, base, names, name);
  if (written != nullptr && OnDiskPathInKnownDirectory(*written, name, names, resolved)) {
    if (asWritten != nullptr && !IsFileInDirectory(resolved, *written, name))
      asWritten->assign(*written).append(1, '/').append(name);
    return resolved;
  }
  SplitPath path;
  if (!ResolveAsWritten(text, base, path)) ReportError(Translated("The path '%s' contains too many \"..\"!", {text}));
  std::string unchanged = asWritten != nullptr ? FullPathText(path) : std::string();
  // Where the file system tells letter case apart, the launcher finds names
  // as Windows would.
  if (!FileSystemMatchesNames()) UseOnDiskNames(path.components, names);
  resolved = FullPathText(path);
  if (asWritten != nullptr && unchanged != resolved) *asWritten = std::move(unchanged);
  return resolved;
}

}  // namespace

std::string ResolvePath(const std::string& text, const std::string& base, DiskNameCache& names) {
  return Resolve(text, base, names, nullptr);
}

std::string ResolvePath(const std::string& text, const std::string& base, DiskNameCache& names,
                        std::string& asWritten) {
  return Resolve(text, base, names, &asWritten);
}

std::string PathAsWritten(const std::string& text, const std::string& base) {
  SplitPath path;
  ResolveAsWritten(text, base, path);
  return FullPathText(path);
}

std::string WrittenDrive(const std::string& text) {
  std::string storage;
  return DrivePrefix(ExpandedText(text, storage));
}

const std::string& ScriptDirectories::Game() {
  if (!m_game) m_game = GameDirectory(m_document, m_names);
  return *m_game;
}

const std::string& ScriptDirectories::Mod() {
  if (!m_mod) m_mod = ModDirectory(m_document, m_names);
  return *m_mod;
}

bool CheckWorkingDirectory() {
  std::string directory;
  const int error = CurrentDirectory(directory);
  if (error == 0) return true;
  ReportError(Translated("Failed to get the working directory%s", {SystemErrorSuffix(error)}));
  return false;
}

std::string GameDirectory(const xmlDoc* document, DiskNameCache& names) {
  return ResolvePath(WrittenGameDirectory(document), "", names);
}

std::string ModDirectory(const xmlDoc* document, DiskNameCache& names) {
  return ResolvePath(WrittenModDirectory(document), "", names);
}
