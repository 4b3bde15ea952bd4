#pragma once

#include <memory>

// libxml2's document, named without its headers: only script/ looks inside
// it, and the layers above hand it back to script/ for every text they need.
struct _xmlDoc;
typedef struct _xmlDoc xmlDoc;

struct XmlDocFree {
  void operator()(xmlDoc* doc) const;
};

// The loaded launcher script; empty until a script has loaded and validated.
using ScriptDocument = std::unique_ptr<xmlDoc, XmlDocFree>;
