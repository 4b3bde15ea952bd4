#pragma once

#include <libxml/tree.h>
#include <memory>

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// The loaded launcher script; empty until a script has loaded and validated.
using ScriptDocument = std::unique_ptr<xmlDoc, XmlDocFree>;
