#pragma once

#include <string>

#include "platform/file_ops.h"
#include "staging/file_pair.h"

// The three file steps of staging and roll-back, each true on success. Each
// takes its file operations on the paths given, and names `named` (the paths
// as the script resolves them) in its message: a failed copy or move is
// reported with one message naming both paths and the system error; a failed
// removal with one naming the file and the system error.

// Puts the source at the destination without ever replacing a file there: a
// rename, or, only where no rename can work (across file systems), a copy that
// keeps what a rename keeps (links, mode bits, times, owner, extended
// attributes) followed by removing the source. When the source cannot be
// removed, the copy is removed again and the move fails, so that a move that
// counts as done can always be undone; where the copy cannot be removed
// either, `copyLeft` (when given) is set.
bool MoveFile(FileOps& files, const FilePair& pair, const FilePair& named, bool* copyLeft = nullptr);
inline bool MoveFile(FileOps& files, const FilePair& pair) { return MoveFile(files, pair, pair); }

// Copies the source to the destination, which must not exist yet.
bool CopyFile(FileOps& files, const FilePair& pair, const FilePair& named);
inline bool CopyFile(FileOps& files, const FilePair& pair) { return CopyFile(files, pair, pair); }

// Reports a move or copy of `named` that failed with `error` before any file
// operation; gives false.
bool ReportStepFailure(int error, const FilePair& named);

// Reports that the file `named` (a full path) could not be removed, with the
// system's `error`, and the folder whose permissions refused it when that
// was the cause.
void ReportNotRemoved(const std::string& named, int error);

// Deletes the file, naming `named` when it cannot.
bool RemoveFile(FileOps& files, const std::string& path, const std::string& named);
inline bool RemoveFile(FileOps& files, const std::string& path) { return RemoveFile(files, path, path); }

// Deletes a file that staging copied into place. One that is gone already
// (the game deleted it) counts as deleted, since that is what its removal
// wanted and is not reported; any other failure is reported as RemoveFile's,
// naming `named`.
bool RemoveCopy(FileOps& files, const std::string& path, const std::string& named);
inline bool RemoveCopy(FileOps& files, const std::string& path) { return RemoveCopy(files, path, path); }
