#include "script/written_files.h"

#include <libxml/tree.h>
#include <libxml/xmlstring.h>

#include "script/mode_table.h"
#include "script/xml_tree.h"

namespace {

WrittenPath WrittenPathOf(const xmlNode* element) {
  return {FirstChildText(element), AttributeValue(element, "dir"), LineOf(element), element ? LastLineOf(element) : 0,
          HoldsComment(element)};
}

bool IsElementNamed(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
}

}  // namespace

WrittenPath WrittenGameDirectoryPath(const xmlDoc* document) {
  return WrittenPathOf(FindFirstElement(RootElement(document), "gamedir"));
}

WrittenPath WrittenModDirectoryPath(const xmlDoc* document) {
  return WrittenPathOf(FindFirstElement(RootElement(document), "moddir"));
}

std::string WrittenGameDirectory(const xmlDoc* document) { return WrittenGameDirectoryPath(document).text; }

std::string WrittenModDirectory(const xmlDoc* document) { return WrittenModDirectoryPath(document).text; }

void ForEachWrittenFile(const xmlDoc* document, const std::function<void(const WrittenFile&)>& visit) {
  const xmlNode* list = FindFirstElement(RootElement(document), "files");
  for (const xmlNode* file = list ? list->children : nullptr; file; file = file->next) {
    if (file->type != XML_ELEMENT_NODE) continue;
    visit({AttributeValue(file, "method"), WrittenPathOf(FindFirstElement(file, "src")),
           WrittenPathOf(FindFirstElement(file, "dest"))});
  }
}

size_t WrittenFileCount(const xmlDoc* document) {
  const xmlNode* list = FindFirstElement(RootElement(document), "files");
  return list ? xmlChildElementCount(const_cast<xmlNode*>(list)) : 0;
}

std::vector<WrittenMode> WrittenModes(const xmlDoc* document) {
  std::vector<WrittenMode> modes;
  const xmlNode* list = FindFirstElement(RootElement(document), "modes");
  for (const xmlNode* child = list ? list->children : nullptr; child != nullptr; child = child->next) {
    if (IsElementNamed(child, "mode"))
      modes.push_back({AttributeValue(child, "param"), WrittenPathOf(child)});
    else if (IsElementNamed(child, "defaultmode"))
      modes.push_back({kDefaultModeName, WrittenPathOf(child)});
  }
  return modes;
}

bool HasDoctype(const xmlDoc* document) { return document != nullptr && document->intSubset != nullptr; }
