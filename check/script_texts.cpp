#include "check/script_texts.h"

#include "check/finding_text.h"
#include "script/env_expansion.h"
#include "script/script_paths.h"
#include "script/written_files.h"

namespace {

// What is around a text: "line breaks" when any is, else "spaces"; empty when
// nothing is.
std::string SpaceAround(const std::string& text) {
  const char* const blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  const std::string around =
      first == std::string::npos ? text : text.substr(0, first) + text.substr(text.find_last_not_of(blanks) + 1);
  if (around.empty()) return "";
  return around.find_first_of("\r\n") != std::string::npos ? "line breaks" : "spaces";
}

void NoteWarnings(const WrittenPath& written, const PathText& path, std::vector<ScriptWarning>& warnings) {
  const std::string around = SpaceAround(written.text);
  if (!around.empty()) warnings.push_back({ScriptWarningKind::surroundingSpace, path, around});
  if (written.holdsComment) warnings.push_back({ScriptWarningKind::commentInPath, path, ""});
  const std::string drive = WrittenDrive(written.text);
  if (!drive.empty()) warnings.push_back({ScriptWarningKind::driveOnLinux, path, drive});
  for (const UndefinedReference& reference : UndefinedEnvironmentReferences(written.text))
    warnings.push_back({ScriptWarningKind::undefinedVariable, path, reference.name});
}

void Note(const std::string& where, const WrittenPath& written, CheckReport& report) {
  // An element the script leaves out gives the launcher an empty text, but
  // nothing to point at.
  if (written.line == 0) return;
  const PathText path{where, written.line, written.lastLine, written.text};
  report.pathTexts.push_back(path);
  NoteWarnings(written, path, report.warnings);
}

std::string ModeName(const std::string& name) { return name == "default" ? "default mode" : "mode \"" + name + "\""; }

}  // namespace

void NoteScriptTexts(const xmlDoc* document, CheckReport& report) {
  if (HasDoctype(document)) report.warnings.push_back({ScriptWarningKind::doctypeIgnored, {}, ""});
  Note("game directory", WrittenGameDirectoryPath(document), report);
  Note("mod directory", WrittenModDirectoryPath(document), report);
  for (const WrittenMode& mode : WrittenModes(document)) Note(ModeName(mode.name), mode.program, report);
  int moves = 0, copies = 0;
  for (const WrittenFile& file : WrittenFiles(document)) {
    const bool move = file.method == "move";
    const std::string step = DescribeStep(move ? StepMethod::move : StepMethod::copy, move ? moves++ : copies++);
    Note(step + " source", file.source, report);
    Note(step + " destination", file.destination, report);
  }
}
