#include "script/script_file.h"

#include "platform/system_error.h"
#include "report/report_error.h"
#include "report/translation.h"

bool ReadScriptFile(const std::string& path, FileContent& content) {
  const FileReadOutcome read = ReadWholeFile(path, content);
  // Where the launcher began, a file that is not regular cannot be opened at
  // all; the player is told the same here rather than meeting a script that
  // silently isn't one.
  if (read.openError != 0) ReportError(Translated("can't open file '%s'%s", {path, SystemErrorSuffix(read.openError)}));
  if (read.readError != 0) ReportError(Translated("can't read file '%s'%s", {path, SystemErrorSuffix(read.readError)}));
  return read.Succeeded();
}
