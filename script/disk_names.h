#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/disk_view.h"
#include "script/ascii_case.h"

// The names of a directory, ordered without regard to ASCII letter case so
// that a name's case variants sit together, and among those exactly. A set:
// a name a session creates or removes in a directory of thousands takes a
// few comparisons, where a sorted list moved every name after it.
struct ListingOrder {
  using is_transparent = void;
  // A name looked for without regard to letter case: it matches each of its
  // case variants.
  struct CaseBlind {
    const std::string& name;
  };
  bool operator()(const std::string& left, const std::string& right) const {
    const int order = CompareIgnoringAsciiCase(left, right);
    return order != 0 ? order < 0 : left < right;
  }
  bool operator()(const std::string& left, CaseBlind right) const { return LessIgnoringAsciiCase(left, right.name); }
  bool operator()(CaseBlind left, const std::string& right) const { return LessIgnoringAsciiCase(left.name, right); }
};
using Listing = std::set<std::string, ListingOrder>;

// Remembers directory listings so that each directory is read at most once
// per run when a path component has to be matched without regard to case.
// What the session itself creates and removes it is told of, so that later
// lookups see those names as Windows would, without reading again.
class DiskNameCache {
 public:
  // Names are read from `view`: the disk itself, or a simulation of staging
  // over it.
  explicit DiskNameCache(DiskView& view = RealDisk()) : m_view(&view) {}

  // Reads what is not known yet from `view` from now on.
  void ReadThrough(DiskView& view) { m_view = &view; }

  // Whether `path` names an entry, and what it is, as the view shows it.
  bool Exists(const std::string& path) const { return m_view->Exists(path); }
  EntryFacts Facts(const std::string& path) const { return m_view->Facts(path); }

  // The view names are read from.
  DiskView& View() const { return *m_view; }

  // The entries of `directory` (an absolute path), read on first use; empty
  // when it cannot be read.
  const Listing& Entries(const std::string& directory);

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
    // The components joined, each after a "/"; empty for the root.
    std::string path;
  };
  const Directory* KnownDirectory(const std::string& written) const;
  void RememberDirectory(const std::string& written, Directory onDisk);

  // The key KnownDirectory takes for the directory part of a path text,
  // keyed by that part and the base it is resolved against. A text always
  // comes to the same key, whatever the disk holds, so it is worked out once.
  const std::string* KeyOfWrittenDirectory(const std::string& baseAndText) const;
  void RememberKeyOfWrittenDirectory(std::string baseAndText, std::string written);

 private:
  // Forgets the listings at or below `path` and the directories whose
  // components lead through a name that matches it without regard to case.
  void Forget(const std::string& path);
  // Forgets what `changed` affects, and gives the listing of its directory if
  // one was read, with the changed entry's name in `name`.
  Listing* ListingAfterChange(const std::string& changed, std::string& name);

  DiskView* m_view;
  std::unordered_map<std::string, Listing> m_listings;
  std::unordered_map<std::string, Directory> m_directories;
  // The keys of m_directories, each after itself with its ASCII letters in
  // lower case, so that every spelling of one path sits together.
  std::set<std::pair<std::string, std::string>> m_directoriesByFoldedKey;
  std::unordered_map<std::string, std::string> m_keysOfWrittenDirectories;
  // Every path a listing was read for, and every key of m_directories, each
  // with all the directories above it, with ASCII letters in lower case: a
  // change to a path not in it (a file, almost always) has nothing to
  // forget. Never shrunk; a path that stays after what lay below it is gone
  // only costs a closer look.
  std::unordered_set<std::string> m_readAtOrBelow;
};

// How directories are known (KnownDirectory): their first `count`
// components, or all, each after a "/"; empty for the root.
std::string DirectoryKey(const std::vector<std::string>& components, size_t count);
inline std::string DirectoryKey(const std::vector<std::string>& components) {
  return DirectoryKey(components, components.size());
}

// Gives the components of an absolute path (root first, no empty, "." or ".."
// components) the names they have on disk. A component that exists as written
// is kept; one that does not is replaced by the single entry of its directory
// that matches it without regard to ASCII letter case. From the first
// component with no such entry (none, or several) on, the rest stays as
// written.
void UseOnDiskNames(std::vector<std::string>& components, DiskNameCache& names);

// Gives in `onDisk` the path UseOnDiskNames gives for the file `name` in the
// directory known under the key `written`; false when that directory is not
// known, or no longer.
bool OnDiskPathInKnownDirectory(const std::string& written, const std::string& name, DiskNameCache& names,
                                std::string& onDisk);

// The absolute `path` with its components found as UseOnDiskNames finds
// them, as a file system that ignores ASCII letter case would find them. A
// trailing separator stays; a relative path is given back unchanged.
std::string OnDiskPath(const std::string& path, DiskNameCache& names);

// Whether the last component of `onDisk` (as OnDiskPath gives it) names no
// entry itself but matches several without regard to ASCII letter case:
// Windows sees an existing entry there, though it could not tell which.
bool MatchesSeveralEntries(const std::string& onDisk, DiskNameCache& names);
