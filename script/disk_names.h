#pragma once

#include <string>
#include <vector>

#include "script/script_paths.h"

// Gives the components of an absolute path (root first, no empty, "." or ".."
// components) the names they have on disk. A component that exists as written
// is kept; one that does not is replaced by the single entry of its directory
// that matches it without regard to ASCII letter case. From the first
// component with no such entry (none, or several) on, the rest stays as
// written.
void UseOnDiskNames(std::vector<std::string>& components, DiskNameCache& names);

// The absolute `path` with its components found as UseOnDiskNames finds
// them, as a file system that ignores ASCII letter case would find them. A
// trailing separator stays; a relative path is given back unchanged.
std::string OnDiskPath(const std::string& path, DiskNameCache& names);

// Whether the last component of `onDisk` (as OnDiskPath gives it) names no
// entry itself but matches several without regard to ASCII letter case:
// Windows sees an existing entry there, though it could not tell which.
bool MatchesSeveralEntries(const std::string& onDisk, DiskNameCache& names);
