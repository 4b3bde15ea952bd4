#include "check/script_texts.h"

#include <cstring>

#include "check/finding_text.h"
#include "platform/path_syntax.h"
#include "script/env_expansion.h"
#include "script/script_paths.h"
#include "script/written_files.h"

namespace {

// What is around a text: "line breaks" when any is, else "spaces"; empty when
// nothing is.
std::string SpaceAround(const std::string& text) {
  const char* const blanks = " \t\r\n";
  // Most texts start and end with what they name.
  if (text.empty() || (!std::strchr(blanks, text.front()) && !std::strchr(blanks, text.back()))) return "";
  const size_t first = text.find_first_not_of(blanks);
  const std::string around =
      first == std::string::npos ? text : text.substr(0, first) + text.substr(text.find_last_not_of(blanks) + 1);
  if (around.empty()) return "";
  return around.find_first_of("\r\n") != std::string::npos ? "line breaks" : "spaces";
}

// What a text's warnings say, before the text's description is made: most
// texts have none.
struct WarningFound {
  ScriptWarningKind kind;
  std::string detail;
};

std::vector<WarningFound> WarningsOf(const WrittenPath& written) {
  std::vector<WarningFound> found;
  const std::string around = SpaceAround(written.text);
  if (!around.empty()) found.push_back({ScriptWarningKind::surroundingSpace, around});
  if (written.holdsComment) found.push_back({ScriptWarningKind::commentInPath, ""});
  const std::string drive = kDrivesAreDirectoryNames ? WrittenDrive(written.text) : "";
  if (!drive.empty()) found.push_back({ScriptWarningKind::driveOnLinux, drive});
  for (const UndefinedReference& reference : UndefinedEnvironmentReferences(written.text))
    found.push_back({ScriptWarningKind::undefinedVariable, reference.name});
  return found;
}

// Notes a text's warnings, and the text itself where a syntax error may need
// it; `where` describes it, made only then.
template <typename Where>
void Note(Where where, const WrittenPath& written, bool keepText, CheckReport& report) {
  // An element the script leaves out gives the launcher an empty text, but
  // nothing to point at.
  if (written.line == 0) return;
  const std::vector<WarningFound> found = WarningsOf(written);
  if (found.empty() && !keepText) return;
  const PathText path{where(), written.line, written.lastLine, written.text};
  for (const WarningFound& warning : found) report.warnings.push_back({warning.kind, path, warning.detail});
  if (keepText) report.pathTexts.push_back(path);
}

std::string ModeName(const std::string& name) { return name == "default" ? "default mode" : "mode \"" + name + "\""; }

}  // namespace

void NoteScriptTexts(const xmlDoc* document, CheckReport& report) {
  if (HasDoctype(document)) report.warnings.push_back({ScriptWarningKind::doctypeIgnored, {}, ""});
  // The texts are kept for the lines of syntax errors, should there be any.
  const bool keepTexts = report.RepairedErrors() > 0;
  const auto named = [](const char* name) { return [name] { return std::string(name); }; };
  Note(named("game directory"), WrittenGameDirectoryPath(document), keepTexts, report);
  Note(named("mod directory"), WrittenModDirectoryPath(document), keepTexts, report);
  for (const WrittenMode& mode : WrittenModes(document))
    Note([&mode] { return ModeName(mode.name); }, mode.program, keepTexts, report);
  int moves = 0, copies = 0;
  ForEachWrittenFile(document, [&](const WrittenFile& file) {
    const StepMethod method = file.method == "move" ? StepMethod::move : StepMethod::copy;
    const int index = method == StepMethod::move ? moves++ : copies++;
    Note([&] { return DescribeStep(method, index) + " source"; }, file.source, keepTexts, report);
    Note([&] { return DescribeStep(method, index) + " destination"; }, file.destination, keepTexts, report);
  });
}
