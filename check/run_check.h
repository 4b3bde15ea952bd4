#pragma once

#include "check/check_options.h"
#include "check/check_report.h"
#include "check/collected_log.h"

// Reads the script as the launcher would, judges the plan against the disk
// and, when asked, first puts back (or forgets) the unfinished sessions of
// its game, from their records. Only a restore touches the game's files.
CheckReport RunCheck(const CheckOptions& options, CollectedLog& log);
