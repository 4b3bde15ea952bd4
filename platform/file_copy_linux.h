#pragma once

#include <string>

// The Linux copy behind SystemFileOps. It gives 0 or an errno value and logs
// nothing.

// Where a copy is assembled before it appears under its name.
enum class CopyTempFile {
  // An unnamed file (O_TMPFILE) that is invisible until it is complete;
  // a named one where the file system has no unnamed files.
  anonymousFirst,
  // Always a named temporary file beside the destination.
  namedOnly,
};

// What a copy keeps of its source besides the data.
enum class CopyKeeps {
  // The permission bits: a plain copy, which follows a symbolic link.
  permissions,
  // What a move keeps (FileOps::CopyForMove): a symbolic link is copied as a
  // link; a file keeps its mode bits, times, owner and extended attributes.
  everything,
};

// Copies the regular file `from` (with CopyKeeps::everything also a symbolic
// link) to `to`, which must not exist, keeping what `keeps` says. The data
// goes into a temporary file in the destination's directory that is published
// only when complete, so `to` is never partial and never replaced. A missing
// destination directory gives ENOENT, an existing destination EEXIST, a
// directory source EISDIR and any other
// non-regular source (a FIFO, a device) EINVAL.
int CopyWithoutReplacing(const std::string& from, const std::string& to,
                         CopyTempFile temp = CopyTempFile::anonymousFirst, CopyKeeps keeps = CopyKeeps::permissions);
