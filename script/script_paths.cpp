#include "script/script_paths.h"

#include "platform/directory_entries.h"
#include "platform/system_error.h"
#include "report/report_error.h"
#include "script/disk_names.h"
#include "script/env_expansion.h"
#include "script/written_files.h"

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

// The directory a relative text is resolved in: the base, itself taken
// relative to the current directory when it is not absolute. The base and the
// current directory are already Linux paths, so only "/" separates in them: a
// backslash there is part of a name, which keeps ResolvePath's own results
// usable as bases.
Components BaseComponents(const std::string& base) {
  Components components;
  if (base.empty() || base[0] != '/') AppendComponents(CurrentDirectoryForPaths(), "/", components);
  AppendComponents(base, "/", components);
  return components;
}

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

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Whether a text with the components `own` names a directory rather than a
// file: it has no components, ends with a separator, or ends with "." or "..".
bool NamesDirectory(const std::string& text, const Components& own) {
  if (own.empty() || IsSeparator(text.back())) return true;
  return own.back() == "." || own.back() == "..";
}

std::string JoinAbsolute(const Components& components, bool directory) {
  std::string path;
  for (const std::string& component : components) path.append("/").append(component);
  if (path.empty() || directory) path += '/';
  return path;
}

}  // namespace

std::string ResolvePath(const std::string& text, const std::string& base, DiskNameCache& names) {
  const std::string expanded = ExpandEnvironmentReferences(text);
  Components own;
  AppendComponents(expanded, "/\\", own);
  const bool absolute = !expanded.empty() && IsSeparator(expanded[0]);
  Components written = absolute ? Components() : BaseComponents(base);
  written.insert(written.end(), own.begin(), own.end());

  Components resolved;
  if (!ResolveDots(written, resolved)) ReportError("The path '" + text + "' contains too many \"..\"!");
  UseOnDiskNames(resolved, names);
  return JoinAbsolute(resolved, NamesDirectory(expanded, own));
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
  ReportError("Failed to get the working directory" + SystemErrorSuffix(error));
  return false;
}

std::string GameDirectory(const xmlDoc* document, DiskNameCache& names) {
  return ResolvePath(WrittenGameDirectory(document), "", names);
}

std::string ModDirectory(const xmlDoc* document, DiskNameCache& names) {
  return ResolvePath(WrittenModDirectory(document), "", names);
}
