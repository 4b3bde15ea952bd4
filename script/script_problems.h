#pragma once

#include <string>
#include <vector>

#include "script/script_document.h"

// What sort of thing is wrong.
enum class ProblemKind {
  unreadable,  // the file yields no text to parse
  syntax,      // not well-formed XML: the parser repairs what it can, and the launcher uses the repaired tree
  warning,     // the parser's warning: the text is read as written
  structure,   // the script does not match the launcher's structure
};

// One thing wrong with a script, as a person reading it would want to know:
// where (line 0 when the whole file is meant) and what, in plain words.
struct ScriptProblem {
  std::string file;
  int line = 0;
  std::string description;
  ProblemKind kind = ProblemKind::structure;
  // The text is not in the encoding the script declares (or UTF-8, when it
  // declares none), or declares one the parser does not read.
  bool encoding = false;
};

// Loads and validates the script at `path` exactly as LoadScript does, but
// keeps every parser and validation problem libxml2 reports, in the order
// found, instead of one summary message, each with its kind. Problems the
// lenient parser repaired are kept even when the script then loads and
// validates. Gives true when the
// script is valid; `document` then holds it.
bool LoadScriptCollectingProblems(const std::string& path, ScriptDocument& document,
                                  std::vector<ScriptProblem>& problems);
