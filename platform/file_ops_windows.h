#pragma once

#include <string>

// The Windows calls behind SystemFileOps, shared with the tests. Each gives 0
// or a GetLastError value and logs nothing. Paths are UTF-8.
//
// A removal or rename (that of a move, and the one that publishes a copy)
// refused because another process has the file open or locked (sharing or
// lock violation, or access denied to anything but a directory) is tried
// again, waiting at most kInUseWaitMs in all before it fails with the
// system's error.

// Milliseconds: long enough for a program that outlives the game by a few
// seconds, short enough that a lasting refusal is told soon.
constexpr unsigned long kInUseWaitMs = 5000;

// MoveFileExW without MOVEFILE_REPLACE_EXISTING or MOVEFILE_COPY_ALLOWED:
// never replaces `to`, and a move to another volume fails instead of
// copying, so that the caller's own copy (never partial) takes over.
int MoveWithoutReplacing(const std::string& from, const std::string& to);

// Copies the file `from` to `to` through a temporary file in the
// destination's directory, published by a rename that never replaces: `to`
// is never replaced and never seen partial. The copy keeps the source's
// attributes and last-write time (CopyFileExW keeps them); with
// `linkAsLink` a symbolic link is copied as a link rather than followed.
// An existing `to` gives ERROR_FILE_EXISTS.
int CopyWithoutReplacing(const std::string& from, const std::string& to, bool linkAsLink);

// DeleteFileW; a read-only file is removed as well, as a file of a
// directory the player may write to is on other systems, unless its
// attribute cannot be cleared.
int RemoveFile(const std::string& path);
