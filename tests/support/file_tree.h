#pragma once

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/support/temp_dir.h"

// Helpers for tests that work on real directory trees.

// Everything below a directory, by path relative to it: a file as its
// permission bits and content, a directory as its permission bits, a symbolic
// link as its target. Two snapshots are equal when the trees are.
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

// The names in `directory`, sorted.
std::vector<std::string> EntryNames(const std::string& directory);

// WriteFile, then the permission bits `mode` whatever the umask.
void WriteFileWithMode(const std::string& path, const std::string& content, mode_t mode);

// A TempDir on a file system other than the one TempDir normally uses (tmpfs
// under /dev/shm), so that renames between the two fail; null where there is
// no such file system.
std::unique_ptr<TempDir> TempDirOnOtherFileSystem();
