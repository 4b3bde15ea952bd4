#include "script/xml_tree.h"

#include <libxml/xmlstring.h>

namespace {

const xmlChar* AsXmlText(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

std::string AsString(const xmlChar* text) {
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// The node after `node` in document order within `top`'s descendants. Only
// elements are entered: an entity reference's children belong to the entity
// declaration, outside the document's tree.
const xmlNode* NextInDocumentOrder(const xmlNode* node, const xmlNode* top) {
  if (node->type == XML_ELEMENT_NODE && node->children != nullptr) return node->children;
  for (; node != nullptr && node != top; node = node->parent) {
    if (node->next != nullptr) return node->next;
  }
  return nullptr;
}

bool CanHoldElements(const xmlNode* node) { return node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE; }

}  // namespace

xmlNode* FindFirstElement(const xmlNode* parent, const char* name) {
  if (parent == nullptr || name == nullptr || !CanHoldElements(parent)) return nullptr;
  for (const xmlNode* node = parent->children; node != nullptr; node = NextInDocumentOrder(node, parent)) {
    if (node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, AsXmlText(name)) == 0)
      return const_cast<xmlNode*>(node);
  }
  return nullptr;
}

std::string FirstChildText(const xmlNode* node) {
  if (node == nullptr || !CanHoldElements(node)) return {};
  const xmlNode* child = node->children;
  // An entity reference stands for text that is not expanded.
  if (child == nullptr || child->type == XML_ELEMENT_NODE || child->type == XML_ENTITY_REF_NODE) return {};
  return AsString(child->content);
}

std::string AttributeValue(const xmlNode* element, const char* name) {
  if (element == nullptr || name == nullptr || element->type != XML_ELEMENT_NODE) return {};
  for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
    if (attribute->ns != nullptr || !xmlStrEqual(attribute->name, AsXmlText(name))) continue;
    // Only its text pieces: as in element texts, an entity reference stands
    // for text that is not expanded. Expanding it would let a small script
    // build a value of gigabytes, in time that grows with its square.
    const xmlNode* first = attribute->children;
    if (first != nullptr && first->next == nullptr && first->type == XML_TEXT_NODE) return AsString(first->content);
    std::string text;
    for (const xmlNode* piece = first; piece != nullptr; piece = piece->next)
      if (piece->type == XML_TEXT_NODE) text += AsString(piece->content);
    return text;
  }
  return {};
}

int LineOf(const xmlNode* node) {
  const long line = node ? xmlGetLineNo(node) : 0;
  return line > 0 ? static_cast<int>(line) : 0;
}

int LastLineOf(const xmlNode* element) {
  const int line = LineOf(element);
  const xmlNode* next = element;
  while (next != nullptr && next->next == nullptr) next = next->parent;
  const int nextLine = next ? LineOf(next->next) : 0;
  return nextLine > line ? nextLine - 1 : line;
}

bool HoldsComment(const xmlNode* node) {
  for (const xmlNode* child = node ? node->children : nullptr; child != nullptr; child = child->next)
    if (child->type == XML_COMMENT_NODE) return true;
  return false;
}

xmlNode* RootElement(const xmlDoc* document) { return document ? xmlDocGetRootElement(document) : nullptr; }
