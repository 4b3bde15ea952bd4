#include "check/plan_analysis.h"

#include <sys/stat.h>
#include <unistd.h>

#include "check/planned_disk.h"
#include "check/written_path.h"
#include "script/mode_table.h"
#include "script/written_files.h"
#include "staging/staging_plan.h"

namespace {

struct WrittenStep {
  WrittenPath source, destination;
};

// The texts behind each list entry, in the order BuildStagingPlan lists them.
void WrittenSteps(const xmlDoc* document, std::vector<WrittenStep>& moves, std::vector<WrittenStep>& copies) {
  for (const WrittenFile& file : WrittenFiles(document)) {
    if (file.method == "move") moves.push_back({file.source, file.destination});
    if (file.method == "copy") copies.push_back({file.source, file.destination});
  }
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsBelow(const std::string& path, const std::string& directory) {
  const std::string prefix = WithoutTrailingSlash(directory) + (directory == "/" ? "" : "/");
  return path.compare(0, prefix.size(), prefix) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool OnOtherFileSystems(const std::string& first, const std::string& second) {
  struct stat one, two;
  return stat(first.c_str(), &one) == 0 && stat(second.c_str(), &two) == 0 && one.st_dev != two.st_dev;
}

class StepJudge {
 public:
  explicit StepJudge(const CheckReport& report) : m_report(report) {}

  StepReport Judge(StepMethod method, int index, const FilePair& pair, const WrittenStep& written) {
    StepReport step{method, index, pair, {}};
    const int number = ++m_steps;
    NoteWhereItIs("source", pair.source, written.source, step);
    NoteWhereItIs("destination", pair.destination, written.destination, step);
    if (!m_disk.Exists(pair.source)) step.notes.push_back({StepFinding::sourceMissing, ""});
    if (!IsDirectory(ParentDirectory(pair.destination)))
      step.notes.push_back({StepFinding::destinationDirectoryMissing, ParentDirectory(pair.destination)});
    else if (const int earlier = m_disk.PutBy(pair.destination))
      step.notes.push_back({StepFinding::destinationsCollide, "step " + std::to_string(earlier)});
    else if (m_disk.Exists(pair.destination))
      step.notes.push_back({StepFinding::destinationExists, ""});
    if (method == StepMethod::move &&
        OnOtherFileSystems(ParentDirectory(pair.source), ParentDirectory(pair.destination)))
      step.notes.push_back({StepFinding::acrossFileSystems, ""});
    if (!step.WouldSucceed()) return step;
    if (method == StepMethod::move)
      m_disk.Move(pair.source, pair.destination, number);
    else
      m_disk.Copy(pair.destination, number);
    return step;
  }

 private:
  void NoteWhereItIs(const char* which, const std::string& path, const WrittenPath& written, StepReport& step) {
    const std::string& base = written.dir == "game" ? m_report.gameDirectory : m_report.modDirectory;
    const std::string asWritten = AsWrittenPath(written.text, base);
    if (asWritten != WithoutTrailingSlash(path))
      step.notes.push_back({StepFinding::letterCaseCorrected, std::string(which) + " written as " + asWritten});
    if (!IsBelow(path, m_report.gameDirectory) && !IsBelow(path, m_report.modDirectory))
      step.notes.push_back({StepFinding::outsideGameAndMod, which});
  }

  const CheckReport& m_report;
  PlannedDisk m_disk;
  int m_steps = 0;
};

void NoteDirectoryCase(const char* which, const std::string& text, const std::string& resolved, CheckReport& report) {
  const std::string asWritten = AsWrittenPath(text, "");
  if (asWritten != WithoutTrailingSlash(resolved))
    report.directoryNotes.push_back(
        {StepFinding::letterCaseCorrected, std::string(which) + " written as " + asWritten});
}

void AnalyseModes(const xmlDoc* document, DiskNameCache& names, CheckReport& report) {
  ModeTable table;
  BuildModeTable(document, table);
  report.modeDefined = CheckMode(table, report.mode, report.scriptPath);
  for (const auto& [name, text] : table) {
    ModeReport mode{name, text, ResolvePath(text, report.gameDirectory, names)};
    struct stat info;
    mode.exists = stat(mode.path.c_str(), &info) == 0;
    mode.executable = mode.exists && S_ISREG(info.st_mode) && access(mode.path.c_str(), X_OK) == 0;
    mode.selected = name == report.mode;
    report.modes.push_back(mode);
  }
}

}  // namespace

LauncherPlan BuildLauncherPlan(const xmlDoc* document, DiskNameCache& names) {
  LauncherPlan plan;
  BuildStagingPlan(document, names, plan.moves, plan.copies);
  return plan;
}

void AnalysePlan(const xmlDoc* document, const LauncherPlan& plan, DiskNameCache& names, CheckReport& report) {
  report.gameDirectory = GameDirectory(document, names);
  report.modDirectory = ModDirectory(document, names);
  NoteDirectoryCase("game directory", WrittenGameDirectory(document), report.gameDirectory, report);
  NoteDirectoryCase("mod directory", WrittenModDirectory(document), report.modDirectory, report);
  AnalyseModes(document, names, report);

  std::vector<WrittenStep> movesWritten, copiesWritten;
  WrittenSteps(document, movesWritten, copiesWritten);
  StepJudge judge(report);
  for (size_t i = 0; i < plan.moves.size() && i < movesWritten.size(); ++i)
    report.steps.push_back(judge.Judge(StepMethod::move, static_cast<int>(i), plan.moves[i], movesWritten[i]));
  for (size_t j = 0; j < plan.copies.size() && j < copiesWritten.size(); ++j)
    report.steps.push_back(judge.Judge(StepMethod::copy, static_cast<int>(j), plan.copies[j], copiesWritten[j]));
}
