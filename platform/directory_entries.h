#pragma once

#include <string>
#include <vector>

// The names in `directory` (an absolute path), without "." and ".."; empty
// when it cannot be read.
std::vector<std::string> DirectoryEntryNames(const std::string& directory);

// Whether `path` names an entry of its directory, a dangling symbolic link
// included.
bool EntryExists(const std::string& path);

// The launcher's current directory as an absolute path. Gives 0, or the
// platform's error number when it cannot be had (it was removed, say).
int CurrentDirectory(std::string& path);

// Where relative paths lead when the current directory cannot be named (it
// was removed, say): a path that still reaches it, so that nothing is found
// or made anywhere else.
std::string UnnamedCurrentDirectory();
