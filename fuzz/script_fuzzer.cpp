// libFuzzer target: arbitrary bytes taken as a launcher script, loaded and
// validated, then turned into the mode table and the staging plan, every path
// resolved against a scratch tree made once at start and only read after
// that. Nothing else on disk is written to, and nothing is printed: messages
// are composed and dropped.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzzer_arguments.h"
#include "fuzz/scratch_tree.h"
#include "script/launcher_script.h"
#include "script/mode_table.h"
#include "script/xml_library.h"
#include "staging/staging_plan.h"

namespace {

// The input is handed over as a file that lives in memory: writing a file on
// disk for every input made the disk the bottleneck.
int g_scriptFile = -1;
std::string g_scriptPath;

// Directories as open descriptors, to go into the scratch directory for each
// input and back: between inputs libFuzzer works with the paths it was given,
// relative to where it was started, and runs itself again by its argv[0].
int g_startDirectory = -1;
int g_scratchDirectory = -1;

// Names the seeds refer to with %NAME%, $NAME, $(NAME) and ${NAME}.
const char* const kEnvironment[][2] = {
    {"GAME_ROOT", "game"},
    {"MOD_NAME", "hdtextures"},
    {"TOOLS", "..\\GAME\\tools"},
    {"EMPTY", ""},
};

// Takes every message, so that each is composed in full, and shows none.
class DroppingLog : public wxLog {
 protected:
  void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override {}
};

// A wxWidgets assertion reached from a script is a finding like any crash.
[[noreturn]] void AbortOnAssert(const wxString& file, int line, const wxString&, const wxString& condition,
                                const wxString& message) {
  std::fprintf(stderr, "wxWidgets assertion failed at %s:%d: %s %s\n", file.utf8_str().data(), line,
               condition.utf8_str().data(), message.utf8_str().data());
  std::abort();
}

bool OpenScriptFile() {
  g_scriptFile = memfd_create("fuzzed-script", MFD_CLOEXEC);
  g_scriptPath = "/proc/self/fd/" + std::to_string(g_scriptFile);
  return g_scriptFile >= 0;
}

bool WriteScript(const uint8_t* data, size_t size) {
  if (ftruncate(g_scriptFile, 0) != 0) return false;
  return size == 0 || pwrite(g_scriptFile, data, size, 0) == static_cast<ssize_t>(size);
}

// What the launcher relies on in a plan built from a valid script: every path
// is absolute and has no "." or ".." component left.
bool IsResolved(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  const std::string slashed = path + "/";
  return slashed.find("/./") == std::string::npos && slashed.find("/../") == std::string::npos;
}

void CheckResolved(const FileList& list) {
  for (const FilePair& pair : list) {
    if (!IsResolved(pair.source) || !IsResolved(pair.destination)) __builtin_trap();
  }
}

class InScratchDirectory {
 public:
  InScratchDirectory() {
    if (fchdir(g_scratchDirectory) != 0) __builtin_trap();
  }
  ~InScratchDirectory() {
    if (fchdir(g_startDirectory) != 0) __builtin_trap();
  }
};

bool OpenDirectories(const std::string& scratch) {
  g_startDirectory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  g_scratchDirectory = open(scratch.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return !scratch.empty() && g_startDirectory >= 0 && g_scratchDirectory >= 0;
}

[[noreturn]] void GiveUp(const char* why) {
  std::fprintf(stderr, "script_fuzzer: %s\n", why);
  std::exit(1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  MakeArtifactPathsAbsolute(argc, argv);
  static wxInitializer toolkit;  // strings and logging; no GUI
  if (!toolkit.IsOk()) GiveUp("wxWidgets did not initialise");
  wxSetAssertHandler(AbortOnAssert);
  delete wxLog::SetActiveTarget(new DroppingLog);
  InitXmlLibrary();
  for (const auto& variable : kEnvironment) setenv(variable[0], variable[1], 1);
  if (!OpenDirectories(MakeScratchTree())) GiveUp("cannot make its scratch directory");
  if (!OpenScriptFile()) GiveUp("cannot make its script file");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!WriteScript(data, size)) __builtin_trap();
  InScratchDirectory inScratch;
  ScriptDocument document;
  if (!LoadScript(g_scriptPath, document)) return 0;
  ModeTable modes;
  BuildModeTable(document.get(), modes);
  CheckMode(modes, "default", g_scriptPath);
  DiskNameCache names;
  FileList moves, copies;
  BuildStagingPlan(document.get(), names, moves, copies);
  CheckResolved(moves);
  CheckResolved(copies);
  return 0;
}
