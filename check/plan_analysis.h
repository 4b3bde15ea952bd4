#pragma once

#include <string>

#include "check/check_report.h"
#include "check/collected_log.h"
#include "check/remembered_disk.h"
#include "script/script_document.h"
#include "script/script_paths.h"
#include "staging/file_pair.h"

// The launcher's own directories and plan for a validated script, resolved
// in the launcher's order (the game directory at start-up, then the plan)
// with `names`, which afterwards holds what was read.
struct LauncherPlan {
  std::string gameDirectory;
  std::string modDirectory;
  FileList moves;
  FileList copies;
  // Each step's paths as written where the launcher corrected their letter
  // case (PathAsWritten), else empty, in the same order.
  FileList movesAsWritten;
  FileList copiesAsWritten;
};
LauncherPlan BuildLauncherPlan(const xmlDoc* document, DiskNameCache& names);

// Fills the directories, the mode table and the steps of `report` from a
// validated script and its plan, made with `names` from `disk` as it is, by
// running the rest of the launcher's session start over a simulation of the
// disk: each staging step (a step that fails is noted, with the launcher's
// message, and the next is tried as if it had not been there), then its
// program, resolved once the files are in place. Changes nothing on disk.
// What the launcher would log besides the steps' failures stays in `log`.
void AnalysePlan(const xmlDoc* document, const LauncherPlan& plan, const DiskNameCache& names, RememberedDisk& disk,
                 CheckReport& report, CollectedLog& log);
