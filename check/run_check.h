#pragma once

#include "check/check_options.h"
#include "check/check_report.h"
#include "check/collected_log.h"

// Reads the script as the launcher would, judges the plan against the disk
// and, when asked, restores the leftovers of a killed session first. Only a
// restore touches the disk.
CheckReport RunCheck(const CheckOptions& options, CollectedLog& log);
