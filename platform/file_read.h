#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The whole content of a file, in one block.
struct FileContent {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
};

// Reads the whole regular file at `path` (relative to the current directory
// or absolute), to its end whatever size the system reports for it. Gives 0,
// or the platform's error number: the open's own, the one for "is a
// directory" for a directory and the one for "invalid argument" for any other
// file that is not regular (a FIFO, a device), which is never waited on.
int ReadWholeFile(const std::string& path, FileContent& content);
