#include "script/script_paths.h"

#include "platform/directory_entries.h"
#include "platform/long_names.h"
#include "platform/path_components.h"
#include "platform/path_syntax.h"
#include "platform/shell_shortcut.h"
#include "platform/system_error.h"
#include "report/report_error.h"
#include "script/disk_names.h"
#include "script/env_expansion.h"
#include "script/written_files.h"

namespace {

using Components = std::vector<std::string>;

// Drops "." components and lets each ".." remove the component before it;
// false when a ".." had nothing left to remove.
bool ResolveDots(const Components& components, Components& resolved) {
  bool stayedBelowRoot = true;
  for (const std::string& component : components) {
    if (component == "..") {
      if (resolved.empty())
        stayedBelowRoot = false;
      else
        resolved.pop_back();
    } else if (component != ".") {
      resolved.push_back(component);
    }
  }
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
  Components resolved;
  ResolveDots(followed.components, resolved);
  followed.components = std::move(resolved);
  path = std::move(followed);
}

// Every step of ResolvePath but finding names in other letter case; false
// when a ".." climbed above the root.
bool ResolveAsWritten(const std::string& text, const std::string& base, SplitPath& path) {
  path = AbsoluteSplitPath(ExpandEnvironmentReferences(text), base);
  Components resolved;
  const bool belowRoot = ResolveDots(path.components, resolved);
  path.components = std::move(resolved);
  FollowShortcut(path);
  UseLongNames(path);
  return belowRoot;
}

}  // namespace

std::string ResolvePath(const std::string& text, const std::string& base, DiskNameCache& names) {
  SplitPath path;
  if (!ResolveAsWritten(text, base, path)) ReportError("The path '" + text + "' contains too many \"..\"!");
  // Where the file system tells letter case apart, the launcher finds names
  // as Windows would.
  if (!FileSystemMatchesNames()) UseOnDiskNames(path.components, names);
  return FullPathText(path);
}

std::string PathAsWritten(const std::string& text, const std::string& base) {
  SplitPath path;
  ResolveAsWritten(text, base, path);
  return FullPathText(path);
}

std::string WrittenDrive(const std::string& text) { return DrivePrefix(ExpandEnvironmentReferences(text)); }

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
  ReportError("Failed to get the working directory" + SystemErrorSuffix(error));
  return false;
}

std::string GameDirectory(const xmlDoc* document, DiskNameCache& names) {
  return ResolvePath(WrittenGameDirectory(document), "", names);
}

std::string ModDirectory(const xmlDoc* document, DiskNameCache& names) {
  return ResolvePath(WrittenModDirectory(document), "", names);
}
