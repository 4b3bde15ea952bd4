#include "staging/staging_plan.h"

#include "script/written_files.h"

namespace {

// A path's text resolved against the directory its `dir` names, with what
// ResolvePath gives in `asWritten` where asked for; any other `dir` (which
// validation excludes) leaves it as written.
std::string ResolveWrittenPath(const WrittenPath& path, ScriptDirectories& bases, DiskNameCache& names,
                               std::string* asWritten) {
  const bool game = path.dir == "game";
  if (!game && path.dir != "mod") return path.text;
  const std::string& base = game ? bases.Game() : bases.Mod();
  return asWritten ? ResolvePath(path.text, base, names, *asWritten) : ResolvePath(path.text, base, names);
}

// Both lists, and their forms as written where `asWritten` holds two lists.
void BuildPlan(const xmlDoc* document, ScriptDirectories& directories, DiskNameCache& names, FileList& moves,
               FileList& copies, FileList* movesAsWritten, FileList* copiesAsWritten, PlanningLooks* looks) {
  ForEachWrittenFile(document, [&](const WrittenFile& file) {
    if (looks && !looks->GoOn()) return;
    const bool move = file.method == "move";
    if (!move && file.method != "copy") return;
    FileList& list = move ? moves : copies;
    FileList* written = move ? movesAsWritten : copiesAsWritten;
    FilePair asWritten;
    const bool wanted = written != nullptr;
    list.push_back(
        {ResolveWrittenPath(file.source, directories, names, wanted ? &asWritten.source : nullptr),
         ResolveWrittenPath(file.destination, directories, names, wanted ? &asWritten.destination : nullptr)});
    if (wanted) written->push_back(std::move(asWritten));
    if (looks) looks->Looked(list.back().destination);
  });
}

}  // namespace

void BuildStagingPlan(const xmlDoc* document, ScriptDirectories& directories, DiskNameCache& names, FileList& moves,
                      FileList& copies, PlanningLooks* looks) {
  BuildPlan(document, directories, names, moves, copies, nullptr, nullptr, looks);
}

void BuildStagingPlan(const xmlDoc* document, ScriptDirectories& directories, DiskNameCache& names, FileList& moves,
                      FileList& copies, FileList& movesAsWritten, FileList& copiesAsWritten) {
  BuildPlan(document, directories, names, moves, copies, &movesAsWritten, &copiesAsWritten, nullptr);
}

void BuildStagingPlan(const xmlDoc* document, DiskNameCache& names, FileList& moves, FileList& copies) {
  ScriptDirectories directories(document, names);
  BuildStagingPlan(document, directories, names, moves, copies);
}
