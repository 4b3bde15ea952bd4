#pragma once

#include "script/script_document.h"
#include "script/script_paths.h"
#include "staging/file_pair.h"

// Turns the script's `files` element into the move list and the copy list,
// both in script order, with every path resolved against the directory its
// `dir` names, taken from `directories`. Touches nothing on disk.
void BuildStagingPlan(const xmlDoc* document, ScriptDirectories& directories, DiskNameCache& names, FileList& moves,
                      FileList& copies);

// The same, giving in `movesAsWritten` and `copiesAsWritten`, in the same
// order, each step's paths as PathAsWritten gives them where the launcher
// found a name on disk in other letter case, and empty texts elsewhere.
void BuildStagingPlan(const xmlDoc* document, ScriptDirectories& directories, DiskNameCache& names, FileList& moves,
                      FileList& copies, FileList& movesAsWritten, FileList& copiesAsWritten);

// The same with the script's own directories, for a caller that needs them
// nowhere else.
void BuildStagingPlan(const xmlDoc* document, DiskNameCache& names, FileList& moves, FileList& copies);
