#pragma once

#include "check/check_report.h"
#include "check/collected_log.h"
#include "platform/file_ops.h"
#include "staging/file_pair.h"

// Undoes the leftovers `judged` recognised, the way the launcher's roll-back
// would: the done copies removed newest first, then the done moves renamed
// back newest first, never replacing a file. A copy is removed only while its
// destination still holds its source's bytes. The first step that fails stops
// the rest. Does nothing unless the state is `leftovers`.
RestoreReport RestoreLeftovers(const FileList& moves, const FileList& copies, const LeftoverReport& judged,
                               FileOps& files, CollectedLog& log);
