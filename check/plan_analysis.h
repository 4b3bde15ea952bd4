#pragma once

#include <string>

#include "check/check_report.h"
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
// validated script and its plan, judging each step as the launcher would meet
// it if it ran now: the steps before it applied, this one tried. Reads the
// disk, changes nothing.
void AnalysePlan(const xmlDoc* document, const LauncherPlan& plan, DiskNameCache& names, CheckReport& report);
