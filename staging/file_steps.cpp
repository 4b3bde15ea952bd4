#include "staging/file_steps.h"

#include <cerrno>

#include "app/messages.h"

namespace {

// The copy of a move and a plain copy fail alike, with one message.
bool Copied(int error, const FilePair& pair) {
  if (error == 0) return true;
  ReportError("Failed to copy the file '" + pair.source + "' to '" + pair.destination + "'" +
              SystemErrorSuffix(error));
  return false;
}

}  // namespace

bool MoveFile(FileOps& files, const FilePair& pair) {
  if (files.RenameNoReplace(pair.source, pair.destination) == 0) return true;
  if (!Copied(files.CopyForMove(pair.source, pair.destination), pair)) return false;
  files.Remove(pair.source);
  return true;
}

bool CopyFile(FileOps& files, const FilePair& pair) {
  return Copied(files.CopyNoReplace(pair.source, pair.destination), pair);
}

bool RemoveFile(FileOps& files, const std::string& path) { return files.Remove(path) == 0; }

bool RemoveCopy(FileOps& files, const std::string& path) {
  const int error = files.Remove(path);
  return error == 0 || error == ENOENT;
}
