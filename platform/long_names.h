#pragma once

#include "platform/path_syntax.h"

// Whether the file system itself finds an entry by any spelling of its name
// that differs only in letter case, as launcher scripts, written for Windows,
// expect (Windows). Where it does not (Linux), the launcher matches names
// itself (script/disk_names.h).
bool FileSystemMatchesNames();

// Gives each existing leading component of `path` its long name as stored on
// disk: short (8.3) names expanded, letter case that of the disk. From the
// first component that does not exist on, the rest stays as written. Changes
// nothing where an entry has one name only (Linux).
void UseLongNames(SplitPath& path);
