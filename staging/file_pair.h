#pragma once

#include <string>
#include <vector>

// One staging entry: both paths are absolute, as ResolvePath gives them.
struct FilePair {
  std::string source;
  std::string destination;
};

// Entries in script order.
using FileList = std::vector<FilePair>;
