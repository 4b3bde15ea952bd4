#include "staging/staging_plan.h"

#include "script/written_files.h"

namespace {

// A path's text resolved against the directory its `dir` names; any other
// `dir` (which validation excludes) leaves it as written.
std::string ResolveWrittenPath(const WrittenPath& path, ScriptDirectories& bases, DiskNameCache& names) {
  if (path.dir == "game") return ResolvePath(path.text, bases.Game(), names);
  if (path.dir == "mod") return ResolvePath(path.text, bases.Mod(), names);
  return path.text;
}

}  // namespace

void BuildStagingPlan(const xmlDoc* document, ScriptDirectories& directories, DiskNameCache& names, FileList& moves,
                      FileList& copies) {
  ForEachWrittenFile(document, [&](const WrittenFile& file) {
    FileList* list = file.method == "move" ? &moves : file.method == "copy" ? &copies : nullptr;
    if (!list) return;
    list->push_back({ResolveWrittenPath(file.source, directories, names),
                     ResolveWrittenPath(file.destination, directories, names)});
  });
}

void BuildStagingPlan(const xmlDoc* document, DiskNameCache& names, FileList& moves, FileList& copies) {
  ScriptDirectories directories(document, names);
  BuildStagingPlan(document, directories, names, moves, copies);
}
