#pragma once

#include "script/script_document.h"
#include <map>
#include <optional>
#include <string>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

// Remembers directory listings so that each directory is read at most once
// per run when a path component has to be matched without regard to case.
// What the session itself creates and removes it is told of, so that later
// lookups see those names as Windows would, without reading again.
class DiskNameCache {
 public:
  // The entries of `directory` (an absolute path), read on first use; empty
  // when it cannot be read.
  const std::vector<std::string>& Entries(const std::string& directory);

  // The entry `path` (absolute, in its on-disk form) has just been created,
  // or removed, by the launcher itself: listings and directories found so far
  // follow.
  void NoteCreated(const std::string& path);
  void NoteRemoved(const std::string& path);

  // A directory's components as found on disk earlier in this run, keyed by
  // the directory as written; `complete` tells whether every component was
  // found. Many files of a script share few directories, so each directory is
  // looked up once.
  struct Directory {
    std::vector<std::string> components;
    bool complete = false;
  };
  const Directory* KnownDirectory(const std::string& written) const;
  void RememberDirectory(const std::string& written, Directory onDisk);

 private:
  // Forgets the listings at or below `path` and the directories whose
  // components lead through a name that matches it without regard to case.
  void Forget(const std::string& path);

  std::map<std::string, std::vector<std::string>> m_listings;
  std::unordered_map<std::string, Directory> m_directories;
  // The keys of m_directories, each after itself with its ASCII letters in
  // lower case, so that every spelling of one path sits together.
  std::set<std::pair<std::string, std::string>> m_directoriesByFoldedKey;
};

// Turns a path text from a launcher script into an absolute, normalised path.
// `base` is the absolute path of a directory (with or without a trailing
// separator), or empty for the current directory. Both "\" and "/" separate;
// environment references are expanded; "." and ".." are resolved; existing
// leading components take their names as stored on disk. A text ending in a
// separator names a directory and its result ends in "/".
std::string ResolvePath(const std::string& text, const std::string& base, DiskNameCache& names);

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

 private:
  const xmlDoc* m_document;
  DiskNameCache& m_names;
  std::optional<std::string> m_game;
  std::optional<std::string> m_mod;
};
