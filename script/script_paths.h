#pragma once

#include <libxml/tree.h>
#include <map>
#include <string>
#include <vector>

// Remembers directory listings so that each directory is read at most once
// per run when a path component has to be matched without regard to case.
class DiskNameCache {
 public:
  // The entries of `directory` (an absolute path), read on first use; empty
  // when it cannot be read.
  const std::vector<std::string>& Entries(const std::string& directory);

 private:
  std::map<std::string, std::vector<std::string>> m_listings;
};

// Turns a path text from a launcher script into an absolute, normalised path.
// `base` is the absolute path of a directory (with or without a trailing
// separator), or empty for the current directory. Both "\" and "/" separate;
// environment references are expanded; "." and ".." are resolved; existing
// leading components take their names as stored on disk. A text ending in a
// separator names a directory and its result ends in "/".
std::string ResolvePath(const std::string& text, const std::string& base, DiskNameCache& names);

// The script's game and mod directories, resolved against the current
// directory; an absent or empty element gives the current directory.
std::string GameDirectory(const xmlDoc* document, DiskNameCache& names);
std::string ModDirectory(const xmlDoc* document, DiskNameCache& names);
