#pragma once

#include <set>
#include <string>

#include "check/plan_analysis.h"
#include "staging/file_pair.h"

// The names a restore puts the done moves' files back under. After a kill the
// plan is read from the disk as the session left it: a moved file's name is
// gone with it, or taken by what a later step put there. Where the file
// system tells letter case apart, a name the disk does not vouch for can
// only be the script's own spelling.
struct ReturnNames {
  // The plan's moves, each source renamed to its last name as written where
  // a later step's file holds the name but the plan never read it on disk.
  FileList moves;
  // The sources, as in `moves`, whose last names nothing on disk confirmed.
  std::set<std::string> asWritten;
};
ReturnNames NamesToReturnUnder(const LauncherPlan& plan);
