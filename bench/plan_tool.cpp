// Runs everything the launcher does before its first staging step, through
// its own library, so that a benchmark can set it beside a plain validator:
//   vantor_plan_tool SCRIPT [PLAN-OUT]
// reads and validates SCRIPT against the built-in DTD, builds the mode table,
// resolves the game and mod directories and every file's paths (letter-case
// lookups included) in the current directory. Prints the number of moves and
// copies and the seconds spent; with PLAN-OUT, also writes the plan there as
// "move|copy<TAB>source<TAB>destination" lines, moves first. Exit status 0
// when the plan was built, 1 when the script was refused, 2 on a wrong
// command line.

#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/process_setup.h"
#include "script/launcher_script.h"
#include "script/mode_table.h"
#include "script/script_paths.h"
#include "script/xml_library.h"
#include "staging/staging_plan.h"

namespace {

bool BuildPlan(const std::string& scriptPath, FileList& moves, FileList& copies) {
  if (!CheckWorkingDirectory()) return false;
  ScriptDocument document;
  if (!LoadScript(scriptPath, document)) return false;
  ModeTable modes;
  BuildModeTable(document.get(), modes);
  DiskNameCache names;
  ScriptDirectories directories(document.get(), names);
  BuildStagingPlan(document.get(), directories, names, moves, copies);
  return true;
}

bool WritePlan(const char* path, const FileList& moves, const FileList& copies) {
  FILE* out = std::fopen(path, "w");
  if (out == nullptr) return false;
  for (const auto& [method, list] : {std::pair{"move", &moves}, std::pair{"copy", &copies}})
    for (const FilePair& pair : *list)
      std::fprintf(out, "%s\t%s\t%s\n", method, pair.source.c_str(), pair.destination.c_str());
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s SCRIPT [PLAN-OUT]\n", argv[0]);
    return 2;
  }
  const ProcessSetUp setUp;  // as the launcher's own process
  wxInitializer toolkit;     // the error log only
  if (!toolkit.IsOk()) return 1;
  wxLog::SetActiveTarget(new wxLogStderr);
  const auto start = std::chrono::steady_clock::now();
  InitXmlLibrary();
  FileList moves, copies;
  const bool built = BuildPlan(argv[1], moves, copies);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (!built) return 1;
  if (argc == 3 && !WritePlan(argv[2], moves, copies)) {
    std::fprintf(stderr, "could not write %s\n", argv[2]);
    return 1;
  }
  std::printf("%zu moves, %zu copies, %.6f s\n", moves.size(), copies.size(), elapsed.count());
  return 0;
}
