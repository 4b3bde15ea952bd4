#pragma once

#include <string>

// The Linux calls behind SystemFileOps. Each gives 0 or an errno value and
// logs nothing.

// renameat2 with RENAME_NOREPLACE; where the file system refuses that flag,
// a hard link followed by removing `from`, which refuses to replace as well.
int RenameWithoutReplacing(const std::string& from, const std::string& to);

// The fallback of RenameWithoutReplacing: a hard link at `to`, then removing
// `from`. When `from` cannot be removed, the new link is removed again, so a
// failure leaves only the old name.
int RenameByLinkThenUnlink(const std::string& from, const std::string& to);
