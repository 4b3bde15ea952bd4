#pragma once

#include <string>

#include "platform/file_read.h"

// Reads the whole regular file at `path` (as the player wrote it); an empty
// file gives true with no bytes. Every failure is reported once, naming
// `path` and the system error: a failed open, anything that is not a regular
// file (a directory, a FIFO, a device), a file that does not fit in memory or
// cannot be read.
bool ReadScriptFile(const std::string& path, FileContent& content);
