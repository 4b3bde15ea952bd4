#pragma once

#include <vector>

#include "check/check_report.h"
#include "check/collected_log.h"
#include "platform/file_ops.h"
#include "staging/session_records.h"

// Puts back the unfinished sessions of `records` (newest first, as
// RecordsOfGame gives them; `sessions` is their report, in the same order),
// each from its record: its copies' temporary files removed, then its steps
// in place undone from the moment the disk shows, as the launcher's own undo
// would have, never replacing a file, and its record removed. Stops at the
// first session that cannot be put back (its record cannot be read, its
// files are as no moment of it leaves them, or an undo step fails) and
// leaves it and every older one as they are: an older session is never
// undone under a newer one's files. The caller holds the game's session
// lock.
RestoreReport RestoreSessions(const std::vector<FoundRecord>& records, std::vector<SessionReport>& sessions,
                              FileOps& files, CollectedLog& log);
