#pragma once

#include <string>

// The target path of the shell shortcut file `path` in `target`; its
// arguments and working directory are not read. False, with `target` left
// alone, when `path` is not a readable shortcut with a file system target,
// or where there are no shortcuts (Linux). On Windows COM must be
// initialised on the calling thread.
bool ShortcutTarget(const std::string& path, std::string& target);
