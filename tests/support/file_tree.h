#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <ctime>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

// Helpers for tests that work on real directory trees.

// Everything below a directory, by path relative to it: a file as its
// permission bits and content, a directory as its permission bits, a symbolic
// link as its target. Each entry is keyed by its own path, never by where a
// link leads, so that a link cannot hide the file it names. Two snapshots are equal when the trees are. Reading
// the files leaves their access times alone where the tests may ask for that.
struct TreeSnapshot : std::map<std::string, std::string> {
  using std::map<std::string, std::string>::map;
};
TreeSnapshot SnapshotTree(const std::string& root);

// Trees can hold megabytes of file content: a snapshot prints each entry with
// its size and a hash instead of its bytes.
void PrintTo(const TreeSnapshot& tree, std::ostream* out);

// Passes when both trees are equal; otherwise names only the paths that
// differ, each with its size and hash on both sides. Use it as
// EXPECT_TRUE(SameTree(actual, expected)).
::testing::AssertionResult SameTree(const TreeSnapshot& actual, const TreeSnapshot& expected);

// What a move must keep of one entry besides its content or link target: its
// type, all mode bits, owner and group, access (but for a link) and
// modification times in nanoseconds and its "user." extended attributes. It is read without reading
// the entry, so that it changes no time.
std::string DescribeAttributes(const std::string& path);

// SnapshotTree with DescribeAttributes added to every entry but directories,
// whose times change with their entries.
TreeSnapshot SnapshotTreeWithAttributes(const std::string& root);

// What SetAttributes gives an entry.
struct Attributes {
  timespec accessed;
  timespec modified;
  std::pair<uid_t, gid_t> owner;                // set only when the tests run as root
  std::map<std::string, std::string> extended;  // "user." attributes, where the file system takes them
};
// Gives `path` (not following a link) these attributes.
void SetAttributes(const std::string& path, const Attributes& attributes);

// The names in `directory`, sorted.
std::vector<std::string> EntryNames(const std::string& directory);

// WriteFile, then the permission bits `mode` whatever the umask.
void WriteFileWithMode(const std::string& path, const std::string& content, mode_t mode);

// A TempDir on a file system other than the one TempDir normally uses (tmpfs
// under /dev/shm), so that renames between the two fail; null where there is
// no such file system.
std::unique_ptr<TempDir> TempDirOnOtherFileSystem();
