#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The whole content of a file, in one block.
struct FileContent {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
};

// Reads the whole regular file at `path` (as the player wrote it). Reports a
// failed open, naming `path` and the system error. Gives false without a
// report when the file is not a regular file (a directory, a FIFO, a device),
// is empty, does not fit in memory or cannot be read.
bool ReadScriptFile(const std::string& path, FileContent& content);
