#pragma once

#include <string>
#include <vector>

// What the launcher reads of the disk to find names: the real disk, or a view
// of it that a simulation of staging changes, so that the same code can say
// what a session would meet without touching anything.
// What the disk says of one entry, following symbolic links except for
// `exists`.
struct EntryFacts {
  bool exists = false;                // an entry is there, even a dangling link
  bool directory = false;             // it is, or leads to, a directory
  bool regular = false;               // it is, or leads to, a regular file
  unsigned long long fileSystem = 0;  // which file system (volume) holds it, or what it leads to
  // A symbolic link (on Windows a reparse point), which a move takes as it
  // is, and the file system that holds the entry itself.
  bool link = false;
  unsigned long long ownFileSystem = 0;
  bool dangling = false;  // a link that leads nowhere
  // It is this process's user's own, and its owner may read it: nothing
  // more needs asking before reading it (Permits below).
  bool ownerReads = false;
};
EntryFacts FactsOf(const std::string& path);

// Where the symbolic link at `path` leads, as it is written in it (maybe
// relative to the link's own directory); empty for anything else, and on
// Windows, where a simulation does not follow links.
std::string LinkText(const std::string& path);

class DiskView {
 public:
  virtual ~DiskView() = default;

  // The names in `directory` (an absolute path), without "." and ".."; empty
  // when it cannot be read.
  virtual std::vector<std::string> EntryNames(const std::string& directory) = 0;

  // Whether `path` names an entry of its directory, a dangling symbolic link
  // included.
  virtual bool Exists(const std::string& path) = 0;

  // What the view says of the entry `path` (FactsOf below); the disk's own
  // answer unless a view knows better.
  virtual EntryFacts Facts(const std::string& path);
};

// The disk itself.
DiskView& RealDisk();

// What this process may do with an entry: read it, write it (a directory:
// create and remove entries in it), run it.
enum class Permission { read, write, run };
bool Permits(const std::string& path, Permission permission);
