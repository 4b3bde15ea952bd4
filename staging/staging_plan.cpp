#include "staging/staging_plan.h"

#include "script/xml_tree.h"

namespace {

// The text of `element`, resolved against the directory its `dir` names.
std::string ScriptPath(const xmlNode* element, ScriptDirectories& bases, DiskNameCache& names) {
  const std::string text = FirstChildText(element);
  const std::string dir = AttributeValue(element, "dir");
  if (dir == "game") return ResolvePath(text, bases.Game(), names);
  if (dir == "mod") return ResolvePath(text, bases.Mod(), names);
  return text;
}

void AddFile(const xmlNode* file, ScriptDirectories& bases, DiskNameCache& names, FileList& moves, FileList& copies) {
  const std::string method = AttributeValue(file, "method");
  FileList* list = method == "move" ? &moves : method == "copy" ? &copies : nullptr;
  if (!list) return;
  list->push_back({ScriptPath(FindFirstElement(file, "src"), bases, names),
                   ScriptPath(FindFirstElement(file, "dest"), bases, names)});
}

}  // namespace

void BuildStagingPlan(const xmlDoc* document, ScriptDirectories& directories, DiskNameCache& names, FileList& moves,
                      FileList& copies) {
  const xmlNode* files = FindFirstElement(RootElement(document), "files");
  if (!files) return;
  for (const xmlNode* file = files->children; file; file = file->next) {
    if (file->type == XML_ELEMENT_NODE) AddFile(file, directories, names, moves, copies);
  }
}

void BuildStagingPlan(const xmlDoc* document, DiskNameCache& names, FileList& moves, FileList& copies) {
  ScriptDirectories directories(document, names);
  BuildStagingPlan(document, directories, names, moves, copies);
}
