#include "script/written_files.h"

#include "script/xml_tree.h"

namespace {

WrittenPath WrittenPathOf(const xmlNode* element) { return {FirstChildText(element), AttributeValue(element, "dir")}; }

}  // namespace

std::string WrittenGameDirectory(const xmlDoc* document) {
  return FirstChildText(FindFirstElement(RootElement(document), "gamedir"));
}

std::string WrittenModDirectory(const xmlDoc* document) {
  return FirstChildText(FindFirstElement(RootElement(document), "moddir"));
}

std::vector<WrittenFile> WrittenFiles(const xmlDoc* document) {
  std::vector<WrittenFile> files;
  const xmlNode* list = FindFirstElement(RootElement(document), "files");
  for (const xmlNode* file = list ? list->children : nullptr; file; file = file->next) {
    if (file->type != XML_ELEMENT_NODE) continue;
    files.push_back({AttributeValue(file, "method"), WrittenPathOf(FindFirstElement(file, "src")),
                     WrittenPathOf(FindFirstElement(file, "dest"))});
  }
  return files;
}
