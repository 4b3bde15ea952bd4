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
