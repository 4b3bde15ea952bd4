#pragma once

#include <cstdint>
#include <string>

// Which entry a path names, as the file system tells it apart from every
// other: what a session record keeps of each file a session moves, so that
// the file is known again wherever it is found later.
struct FileIdentity {
  enum class Kind : char { none = '-', file = 'f', directory = 'd', link = 'l', other = 'o' };
  Kind kind = Kind::none;    // none: nothing is there
  std::uint64_t volume = 0;  // Linux: the device; Windows: the volume's serial number
  std::uint64_t file = 0;    // Linux: the inode; Windows: the file ID
  std::uint64_t size = 0;
  // Linux: nanoseconds since 1970; Windows: 100-nanosecond ticks since 1601.
  std::int64_t modified = 0;
  // When the entry was made, where the file system keeps that (0 where not):
  // a file made later under a number a removed one had is told apart by it.
  // Windows needs none: its file IDs carry a count of their reuse.
  std::int64_t born = 0;

  bool Exists() const { return kind != Kind::none; }
  // The very same entry: a rename keeps it, a copy does not.
  bool SameEntry(const FileIdentity& other) const {
    return kind == other.kind && volume == other.volume && file == other.file &&
           (born == 0 || other.born == 0 || born == other.born);
  }
  // The same size and last-write time, as a copy that keeps the time has.
  bool SameSizeAndTime(const FileIdentity& other) const;
};

// What is at `path` now, not following a symbolic link at its end.
FileIdentity IdentityOf(const std::string& path);
