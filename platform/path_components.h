#pragma once

#include <string>
#include <vector>

// What both platforms' path splitting shares (platform/path_syntax.h).

// Whether `c` separates components in a script's path text: "\" and "/".
bool IsPathSeparator(char c);

// Appends the non-empty components of `text` from `start` on, split at every
// character in `separators`.
void AppendPathComponents(const std::string& text, size_t start, const char* separators,
                          std::vector<std::string>& components);

// The drive a script's path text starts with as Windows reads one: the text
// up to and including a colon that comes before any separator ("C:" of
// "C:\Games" and of "C:Games"); empty when there is none.
std::string DrivePrefix(const std::string& text);

// Whether a text whose last component of its own is `lastOwn` (nullptr for
// none) names a directory rather than a file: it has no components, ends with
// a separator, or ends with "." or "..".
bool TextNamesDirectory(const std::string& text, const std::string* lastOwn);

// IsInsideDirectory (platform/path_syntax.h) with the separators the
// platform's paths use.
bool IsInsideDirectoryWith(const std::string& path, const std::string& directory, const char* separators);

// The current directory that relative paths are resolved in.
std::string CurrentDirectoryForPaths();
