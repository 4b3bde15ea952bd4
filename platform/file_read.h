#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The whole content of a file, in one block.
struct FileContent {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;

  // Makes room for `newSize` bytes, keeping the first `filled`; false when
  // memory is short. Readers grow the block as a file turns out longer.
  bool Grow(std::size_t filled, std::size_t newSize);
};

// Why a whole file could not be read: at most one of the two is set, to the
// platform's error number.
struct FileReadOutcome {
  // The file could not be opened: the open's own error, the one for "is a
  // directory" for a directory, and the one for "invalid argument" for any
  // other file that is not regular (a FIFO, a device), which is never waited on.
  int openError = 0;
  int readError = 0;          // it opened, but reading it failed or memory ran short
  bool isDirectory = false;   // what refused the open: a directory...
  bool isNotRegular = false;  // ...or any other file that is not regular
  bool Succeeded() const { return openError == 0 && readError == 0; }
};

// Reads the whole regular file at `path` (relative to the current directory
// or absolute), to its end whatever size the system reports for it.
FileReadOutcome ReadWholeFile(const std::string& path, FileContent& content);
