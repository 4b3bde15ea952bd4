#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/file_descriptor_linux.h"

// Whether a symbolic link at the path itself is followed.
enum class FinalLink { follow, refuse };

// Opens `path` read-only when it is a regular file, with its status in
// `info`. Gives 0, or an errno: the open's own, EISDIR for a directory, EINVAL
// for any other file that is not regular. Opening never waits for a FIFO's
// writer. The script reader and the copy share this one check. `refused`
// tells whether the file opened but was turned away as not regular.
int OpenRegularFile(const std::string& path, FinalLink link, FileDescriptor& file, struct stat& info,
                    bool* refused = nullptr);
