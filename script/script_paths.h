#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "script/disk_names.h"
#include "script/script_document.h"

// Turns a path text from a launcher script into an absolute, normalised path,
// by the platform's path rules (platform/path_syntax.h). `base` is the
// absolute path of a directory (with or without a trailing separator), or
// empty for the current directory. Both "\" and "/" separate; environment
// references are expanded; "." and ".." are resolved; a path to a shell
// shortcut becomes its target; existing leading components take their names
// as stored on disk. A text ending in a separator names a directory and its
// result ends in the platform's separator.
std::string ResolvePath(const std::string& text, const std::string& base, DiskNameCache& names);

// The path ResolvePath gives for `text`, but with every component in the
// letter case the text writes it, whatever the disk holds; reports nothing.
// Where the two differ, the launcher corrected the letter case.
std::string PathAsWritten(const std::string& text, const std::string& base);
// ResolvePath, giving in `asWritten` PathAsWritten's path for the same text
// where the two differ (the launcher found a name in other letter case), and
// an empty text where they are the same.
std::string ResolvePath(const std::string& text, const std::string& base, DiskNameCache& names, std::string& asWritten);

// The drive a path text starts with once its environment references are
// expanded as ResolvePath expands them, as Windows reads a drive ("C:");
// empty when there is none. Linux has no drives: there it is an ordinary
// directory name, and the text is relative.
std::string WrittenDrive(const std::string& text);

// Whether the launcher's current directory, which relative and empty script
// paths resolve against, can be read; reported when not (it has been deleted,
// say).
bool CheckWorkingDirectory();

// The script's game and mod directories, resolved against the current
// directory; an absent or empty element gives the current directory.
std::string GameDirectory(const xmlDoc* document, DiskNameCache& names);
std::string ModDirectory(const xmlDoc* document, DiskNameCache& names);

// The script's game and mod directories for one run, each resolved the first
// time a path is resolved against it and remembered from then on, so that a
// fault in its text is reported once, and only when the directory is used.
class ScriptDirectories {
 public:
  ScriptDirectories(const xmlDoc* document, DiskNameCache& names) : m_document(document), m_names(names) {}

  const std::string& Game();
  const std::string& Mod();
  // The mod directory once a path has been resolved against it, else empty:
  // a fault in its text is reported only where it is used.
  std::string ModIfUsed() const { return m_mod.value_or(""); }

 private:
  const xmlDoc* m_document;
  DiskNameCache& m_names;
  std::optional<std::string> m_game;
  std::optional<std::string> m_mod;
};
