#pragma once

#include <string>
#include <vector>

#include "script/script_document.h"

// A path of a `file` element as the script writes it: its text, and the base
// directory its `dir` attribute names ("game" or "mod" in a valid script).
struct WrittenPath {
  std::string text;
  std::string dir;
};

// One `file` element as written: its `method` and its two paths.
struct WrittenFile {
  std::string method;
  WrittenPath source;
  WrittenPath destination;
};

// The texts of the script's `gamedir` and `moddir` elements as written;
// empty when absent.
std::string WrittenGameDirectory(const xmlDoc* document);
std::string WrittenModDirectory(const xmlDoc* document);

// The element children of the first `files` element below the root, in
// document order, each taken as a `file`; empty when there is no `files`.
std::vector<WrittenFile> WrittenFiles(const xmlDoc* document);
