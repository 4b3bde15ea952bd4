#pragma once

#include <libxml/tree.h>

#include <string>

// Small read-only helpers over the libxml2 tree of a launcher script.

// The first element named `name` below `parent`, depth first in document
// order (each child, then its descendants, then the next child), `parent`
// itself excluded; names compared without regard to ASCII letter case.
// nullptr when there is none or `parent` is null.
xmlNode* FindFirstElement(const xmlNode* parent, const char* name);

// The content of the node's first child, whatever its kind, unchanged; empty
// when the node is null or has no child. An element child has no content of
// its own and gives the empty text.
std::string FirstChildText(const xmlNode* node);

// The value of the attribute named exactly `name`, character references and
// predefined entities replaced, other entity references left out (they are
// not expanded); empty when absent.
std::string AttributeValue(const xmlNode* element, const char* name);

// The line the node starts on, as the parser recorded it; 0 when the node is
// null or no line is known.
int LineOf(const xmlNode* node);

// The last line an element's content can reach: the line before the one the
// next node after it in document order begins on, or the element's own line
// when that is the same line or no node follows. Blanks between two tags are
// recorded on the line of the second tag, so an element written on lines
// 4 to 6 reaches 6 when the next tag opens on line 7.
int LastLineOf(const xmlNode* element);

// Whether a comment is among the node's children.
bool HoldsComment(const xmlNode* node);

// The document's root element, or nullptr.
xmlNode* RootElement(const xmlDoc* document);
