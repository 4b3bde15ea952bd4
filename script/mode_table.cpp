#include "script/mode_table.h"

#include "report/report_error.h"
#include "report/translation.h"
#include "script/written_files.h"

void BuildModeTable(const xmlDoc* document, ModeTable& modes) {
  // A later mode of the same name replaces an earlier one, `defaultmode`
  // included.
  for (const WrittenMode& mode : WrittenModes(document)) modes[mode.name] = mode.program.text;
}

bool CheckMode(const ModeTable& modes, const std::string& mode, const std::string& scriptPath) {
  if (modes.count(mode) > 0) return true;
  ReportError(Translated("Mode \"%s\" passed to program was not defined in script \"%s\".", {mode, scriptPath}));
  return false;
}

const char kDefaultModeName[] = "default";
