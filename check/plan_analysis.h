#pragma once

#include <string>

#include "check/check_report.h"
#include "check/collected_log.h"
#include "script/script_document.h"
#include "script/script_paths.h"
#include "staging/file_pair.h"

// The launcher's own plan for a validated script: the very lists it would
// stage, resolved with the same cache.
struct LauncherPlan {
  FileList moves;
  FileList copies;
};
LauncherPlan BuildLauncherPlan(const xmlDoc* document, DiskNameCache& names);

// Fills the directories, the mode table and the steps of `report` from a
// validated script by running the launcher's own start of a session over a
// simulation of the disk: its directories and plan, each of its staging
// steps (a step that fails is noted, with the launcher's message, and the
// next is tried as if it had not been there), then its program, resolved
// once the files are in place. Changes nothing on disk. What the launcher
// would log besides the steps' failures stays in `log`.
void AnalysePlan(const xmlDoc* document, CheckReport& report, CollectedLog& log);
