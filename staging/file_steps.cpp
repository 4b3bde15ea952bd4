#include "staging/file_steps.h"

#include "platform/system_error.h"
#include "report/report_error.h"

namespace {

// The copy of a move and a plain copy fail alike, with one message.
bool Copied(int error, const FilePair& pair) {
  if (error == 0) return true;
  ReportError("Failed to copy the file '" + pair.source + "' to '" + pair.destination + "'" + SystemErrorSuffix(error));
  return false;
}

// A file left behind is a mod file in the game's directory, or a duplicate
// of one: the player must hear of it even when the launcher goes on.
int RemoveReported(FileOps& files, const std::string& path) {
  const int error = files.Remove(path);
  if (error != 0) ReportError("File '" + path + "' couldn't be removed" + SystemErrorSuffix(error));
  return error;
}

}  // namespace

// Every failed move is told as a failed copy, as players know it, with the
// error that stopped it.
bool MoveFile(FileOps& files, const FilePair& pair) {
  const int renameError = files.RenameNoReplace(pair.source, pair.destination);
  if (renameError == 0) return true;
  if (!CrossesFileSystems(renameError)) return Copied(renameError, pair);
  if (!Copied(files.CopyForMove(pair.source, pair.destination), pair)) return false;
  if (RemoveReported(files, pair.source) == 0) return true;
  // With the source still there the move could never be undone: the new
  // copy goes again, and the move fails.
  RemoveReported(files, pair.destination);
  return false;
}

bool CopyFile(FileOps& files, const FilePair& pair) {
  return Copied(files.CopyNoReplace(pair.source, pair.destination), pair);
}

bool RemoveFile(FileOps& files, const std::string& path) { return RemoveReported(files, path) == 0; }

bool RemoveCopy(FileOps& files, const std::string& path) {
  const int error = files.Remove(path);
  if (error == 0 || IsNoSuchFileError(error)) return true;
  ReportError("File '" + path + "' couldn't be removed" + SystemErrorSuffix(error));
  return false;
}
