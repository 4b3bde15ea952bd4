#include "staging/staging_plan.h"

#include "script/xml_tree.h"

namespace {

struct BaseDirectories {
  std::string game;
  std::string mod;
};

// The text of `element`, resolved against the directory its `dir` names.
std::string ScriptPath(const xmlNode* element, const BaseDirectories& bases, DiskNameCache& names) {
  const std::string text = FirstChildText(element);
  const std::string dir = AttributeValue(element, "dir");
  if (dir == "game") return ResolvePath(text, bases.game, names);
  if (dir == "mod") return ResolvePath(text, bases.mod, names);
  return text;
}

void AddFile(const xmlNode* file, const BaseDirectories& bases, DiskNameCache& names, FileList& moves,
             FileList& copies) {
  const std::string method = AttributeValue(file, "method");
  FileList* list = method == "move" ? &moves : method == "copy" ? &copies : nullptr;
  if (!list) return;
  list->push_back({ScriptPath(FindFirstElement(file, "src"), bases, names),
                   ScriptPath(FindFirstElement(file, "dest"), bases, names)});
}

}  // namespace

void BuildStagingPlan(const xmlDoc* document, DiskNameCache& names, FileList& moves, FileList& copies) {
  const xmlNode* files = FindFirstElement(RootElement(document), "files");
  if (!files) return;
  const BaseDirectories bases{GameDirectory(document, names), ModDirectory(document, names)};
  for (const xmlNode* file = files->children; file; file = file->next) {
    if (file->type == XML_ELEMENT_NODE) AddFile(file, bases, names, moves, copies);
  }
}
