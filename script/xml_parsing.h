#pragma once

#include <libxml/tree.h>

#include <cstddef>
#include <memory>
#include <string>

#include "script/script_document.h"

struct XmlDtdFree {
  void operator()(xmlDtd* dtd) const { xmlFreeDtd(dtd); }
};
using DtdPointer = std::unique_ptr<xmlDtd, XmlDtdFree>;

// Parses `size` bytes of XML leniently: a text that is not well-formed gives
// whatever tree the parser could build. Declared entities are not substituted
// (character references and the predefined entities are), blank text is kept,
// nothing outside the text is loaded and nothing is validated. nullptr when
// the result has no root element; then, where the text declares an encoding
// the parser does not read, `unreadEncoding` (when given) is its name.
ScriptDocument ParseScriptText(const char* text, std::size_t size, std::string* unreadEncoding = nullptr);

// Parses exactly these bytes as an external DTD subset, the encoding detected
// from the bytes. nullptr when they are not a well-formed DTD.
DtdPointer ParseDtd(const unsigned char* bytes, std::size_t size);

// True when every element and attribute of `document` fits the declarations
// of `dtd`. The root element's name is not checked, and a DOCTYPE the
// document brings takes no part.
bool ConformsToDtd(xmlDoc* document, xmlDtd* dtd);
