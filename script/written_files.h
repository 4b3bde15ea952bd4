#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "script/script_document.h"

// A path of the script as written: its text as the launcher takes it (the
// element's first piece of content), the base directory its `dir` attribute
// names ("game" or "mod" in a valid script, empty where there is none), and
// where it is written.
struct WrittenPath {
  std::string text;
  std::string dir;
  int line = 0;      // the line the element starts on; 0 when there is no element
  int lastLine = 0;  // the last line its content can reach
  // A comment is among the element's content: the launcher takes nothing
  // past the first piece, so a comment placed first becomes the text.
  bool holdsComment = false;
};

// One `file` element as written: its `method` and its two paths.
struct WrittenFile {
  std::string method;
  WrittenPath source;
  WrittenPath destination;
};

// One mode as written: its name ("default" for `defaultmode`, else the `param`
// attribute) and the path of its program.
struct WrittenMode {
  std::string name;
  WrittenPath program;
};

// The script's `gamedir` and `moddir` elements as written; an empty text and
// line 0 when absent.
WrittenPath WrittenGameDirectoryPath(const xmlDoc* document);
WrittenPath WrittenModDirectoryPath(const xmlDoc* document);

// Their texts alone.
std::string WrittenGameDirectory(const xmlDoc* document);
std::string WrittenModDirectory(const xmlDoc* document);

// The element children of the first `files` element below the root, in
// document order, each taken as a `file` (none when there is no `files`),
// one at a time, so that a large script's need not all be held at once.
void ForEachWrittenFile(const xmlDoc* document, const std::function<void(const WrittenFile&)>& visit);

// How many `file` elements ForEachWrittenFile visits, counted without
// reading them.
size_t WrittenFileCount(const xmlDoc* document);

// The `mode` and `defaultmode` children of the first `modes` element below the
// root (names compared exactly), in document order.
std::vector<WrittenMode> WrittenModes(const xmlDoc* document);

// Whether the script has a DOCTYPE declaration, which takes no part in its
// validation and whose entities are not expanded.
bool HasDoctype(const xmlDoc* document);
