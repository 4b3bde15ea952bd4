#include "staging/file_steps.h"

#include "platform/path_syntax.h"
#include "platform/system_error.h"
#include "report/report_error.h"
#include "report/translation.h"

namespace {

// The copy of a move and a plain copy fail alike, with one message.
bool Copied(int error, const FilePair& named) {
  if (error == 0) return true;
  ReportError(Translated("Failed to copy the file '%s' to '%s'%s",
                         {named.source, named.destination, SystemErrorSuffix(error)}));
  return false;
}

// A file left behind is a mod file in the game's directory, or a duplicate
// of one: the player must hear of it even when the launcher goes on.
int RemoveReported(FileOps& files, const std::string& path, const std::string& named) {
  const int error = files.Remove(path);
  if (error != 0) ReportNotRemoved(named, error);
  return error;
}

}  // namespace

bool ReportStepFailure(int error, const FilePair& named) { return Copied(error, named); }

// A folder's permissions decide whether a file may leave it, so a refusal
// names the folder: that is what the player has to mend.
void ReportNotRemoved(const std::string& named, int error) {
  if (IsFolderPermissionError(error))
    ReportError(Translated("File '%s' couldn't be removed%s: the folder '%s' is read-only for you",
                           {named, SystemErrorSuffix(error), named.substr(0, named.find_last_of(kPathSeparator))}));
  else
    ReportError(Translated("File '%s' couldn't be removed%s", {named, SystemErrorSuffix(error)}));
}

// Every failed move is told as a failed copy, as players know it, with the
// error that stopped it.
bool MoveFile(FileOps& files, const FilePair& pair, const FilePair& named, bool* copyLeft) {
  const int renameError = files.RenameNoReplace(pair.source, pair.destination);
  if (renameError == 0) return true;
  if (!CrossesFileSystems(renameError)) return Copied(renameError, named);
  if (!Copied(files.CopyForMove(pair.source, pair.destination), named)) return false;
  if (RemoveReported(files, pair.source, named.source) == 0) return true;
  // With the source still there the move could never be undone: the new
  // copy goes again, and the move fails.
  if (RemoveReported(files, pair.destination, named.destination) != 0 && copyLeft) *copyLeft = true;
  return false;
}

bool CopyFile(FileOps& files, const FilePair& pair, const FilePair& named) {
  return Copied(files.CopyNoReplace(pair.source, pair.destination), named);
}

bool RemoveFile(FileOps& files, const std::string& path, const std::string& named) {
  return RemoveReported(files, path, named) == 0;
}

bool RemoveCopy(FileOps& files, const std::string& path, const std::string& named) {
  const int error = files.Remove(path);
  if (error == 0 || IsNoSuchFileError(error)) return true;
  ReportNotRemoved(named, error);
  return false;
}
