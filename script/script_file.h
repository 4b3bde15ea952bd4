#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The whole content of a file, in one block.
struct FileContent {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
};

// Reads the whole regular file at `path` (as the player wrote it); an empty
// file gives true with no bytes. Every failure is reported once, naming
// `path` and the system error: a failed open, anything that is not a regular
// file (a directory, a FIFO, a device), a file that does not fit in memory or
// cannot be read.
bool ReadScriptFile(const std::string& path, FileContent& content);
