#include "staging/file_steps.h"

#include "report/report_error.h"
#include "platform/system_error.h"

bool MoveFile(FileOps& files, const FilePair& pair) {
  if (files.RenameNoReplace(pair.source, pair.destination) == 0) return true;
  if (!CopyFile(files, pair)) return false;
  files.Remove(pair.source);
  return true;
}

bool CopyFile(FileOps& files, const FilePair& pair) {
  const int error = files.CopyNoReplace(pair.source, pair.destination);
  if (error == 0) return true;
  ReportError("Failed to copy the file '" + pair.source + "' to '" + pair.destination + "'" +
              SystemErrorSuffix(error));
  return false;
}

bool RemoveFile(FileOps& files, const std::string& path) { return files.Remove(path) == 0; }
