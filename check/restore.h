#pragma once

#include <set>
#include <string>

#include "check/check_report.h"
#include "check/collected_log.h"
#include "platform/file_ops.h"
#include "staging/file_pair.h"

// Undoes the leftovers `judged` recognised with the launcher's own roll-back:
// the done copies removed newest first (one already gone counts as removed),
// then the done moves put back newest first, never replacing a file; the
// first step that fails stops the rest. `judged` counts a copy as done only
// while it holds its source's bytes. Does nothing unless the state is
// `leftovers`.
// `namedAsWritten` holds the sources of the moves whose names nothing on disk
// confirmed (NamesToReturnUnder): each goes back under the name the script
// writes, which its action notes.
RestoreReport RestoreLeftovers(const FileList& moves, const FileList& copies, const LeftoverReport& judged,
                               const std::set<std::string>& namedAsWritten, FileOps& files, CollectedLog& log);
