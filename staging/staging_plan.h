#pragma once

#include "script/script_document.h"
#include "script/script_paths.h"
#include "staging/file_pair.h"
#include "staging/planning_looks.h"

// Turns the script's `files` element into the move list and the copy list,
// both in script order, with every path resolved against the directory its
// `dir` names, taken from `directories`. Touches nothing on disk. Each file
// counts as a look in `looks`, where given; once it says to stop, the files
// left are not resolved.
void BuildStagingPlan(const xmlDoc* document, ScriptDirectories& directories, DiskNameCache& names, FileList& moves,
                      FileList& copies, PlanningLooks* looks = nullptr);

// The same, giving in `movesAsWritten` and `copiesAsWritten`, in the same
// order, each step's paths as PathAsWritten gives them where the launcher
// found a name on disk in other letter case, and empty texts elsewhere.
void BuildStagingPlan(const xmlDoc* document, ScriptDirectories& directories, DiskNameCache& names, FileList& moves,
                      FileList& copies, FileList& movesAsWritten, FileList& copiesAsWritten);

// The same with the script's own directories, for a caller that needs them
// nowhere else.
void BuildStagingPlan(const xmlDoc* document, DiskNameCache& names, FileList& moves, FileList& copies);
