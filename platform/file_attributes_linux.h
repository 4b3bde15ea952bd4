#pragma once

#include <sys/stat.h>

#include <string>

// What a move across file systems keeps besides a file's data, as mv keeps
// it. Each gives 0 or an errno value and logs nothing.

// Gives the new, still unpublished file `out` the owner and group, extended
// attributes, mode bits and times of the file `in`, whose state before its
// data was read is `source`. The owner and group are kept where this process
// may set them; the set-user-ID and set-group-ID bits only together with the
// owner and group they belong to, so that no one gains another's rights.
// Extended attributes the destination cannot hold (its file system lacks
// them, or the namespace is not this process's to write) are left out.
int KeepFileAttributes(int in, const struct stat& source, int out);

// Makes `to` a symbolic link to the target of the link `from`, whose state is
// `source`, with its owner and group where permitted, its extended attributes
// where supported, and its times. Never replaces `to`; on failure nothing is
// left at `to`.
int CopySymbolicLink(const std::string& from, const struct stat& source, const std::string& to);
