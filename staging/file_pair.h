#pragma once

#include <string>
#include <vector>

// One staging entry: both paths are absolute, as ResolvePath gives them.
struct FilePair {
  std::string source;
  std::string destination;
};

// What a staging step does with its file.
enum class StepMethod { move, copy };

// Entries in script order.
using FileList = std::vector<FilePair>;
