#include "check/plan_analysis.h"

#include <vector>

#include "check/kept_until_exit.h"
#include "check/simulated_disk.h"
#include "launch/launch_game.h"
#include "platform/path_syntax.h"
#include "script/mode_table.h"
#include "script/written_files.h"
#include "staging/case_insensitive_file_ops.h"
#include "staging/file_steps.h"
#include "staging/staging_plan.h"

namespace {

// Runs each step of the plan as the launcher would, over the simulation, and
// notes what it meets.
class StepJudge {
 public:
  StepJudge(const CheckReport& report, SimulatedDisk& disk, DiskNameCache& names, CollectedLog& log)
      : m_report(report), m_disk(disk), m_names(names), m_files(disk, names), m_log(log) {}

  StepReport Judge(StepMethod method, int index, const FilePair& pair, const FilePair& asWritten) {
    StepReport step{method, index, pair, {}};
    const int number = ++m_steps;
    NoteWhereItIs("source", pair.source, asWritten.source, step);
    NoteWhereItIs("destination", pair.destination, asWritten.destination, step);
    m_log.Take();
    const int renames = m_disk.Renames(), across = m_disk.RenamesAcrossFileSystems();
    const bool done = method == StepMethod::move ? MoveFile(m_files, pair) : CopyFile(m_files, pair);
    const std::string messages = m_log.TakeJoined();
    if (method == StepMethod::move && !StayedOnOneFileSystem(pair, renames, across))
      step.notes.push_back({StepFinding::acrossFileSystems, ""});
    if (done)
      NoteStepOfOperation(m_disk.Operations(), number);
    else
      step.notes.push_back(WhyItFails(pair, messages));
    return step;
  }

 private:
  // The failure in the words players know from the other findings, where the
  // disk shows one of them; else the launcher's own message.
  StepNote WhyItFails(const FilePair& pair, const std::string& message) const {
    // Each name as the launcher's letter-case layer finds it.
    const std::string source = OnDiskPath(pair.source, m_names);
    const std::string destination = OnDiskPath(pair.destination, m_names);
    if (!m_disk.Exists(source)) return {StepFinding::sourceMissing, ""};
    const std::string directory = m_disk.ParentOf(destination);
    if (!m_disk.Exists(directory)) return {StepFinding::destinationDirectoryMissing, directory};
    if (m_disk.Exists(destination)) {
      const int earlier = StepOfOperation(m_disk.PutBy(destination));
      if (earlier != 0) return {StepFinding::destinationsCollide, "step " + std::to_string(earlier)};
      return {StepFinding::destinationExists, ""};
    }
    return {StepFinding::fails, message};
  }

  // Whether the move of `pair` stays on one file system: as the rename it
  // asked of the simulation found (whose counts were `renames` and `across`
  // before it), or, where the letter-case layer refused the step before any
  // rename, as the simulation tells of its two ends.
  bool StayedOnOneFileSystem(const FilePair& pair, int renames, int across) const {
    if (m_disk.Renames() > renames) return m_disk.RenamesAcrossFileSystems() == across;
    return m_disk.OneFileSystem(pair.source, pair.destination);
  }

  // Operations are numbered from 1 in the order they came, so a list finds
  // the step that did each.
  void NoteStepOfOperation(int operation, int step) {
    m_stepByOperation.resize(static_cast<size_t>(operation) + 1, 0);
    m_stepByOperation[static_cast<size_t>(operation)] = step;
  }
  // The step whose operation that was; 0 for none.
  int StepOfOperation(int operation) const {
    const size_t at = static_cast<size_t>(operation);
    return operation > 0 && at < m_stepByOperation.size() ? m_stepByOperation[at] : 0;
  }

  void NoteWhereItIs(const char* which, const std::string& path, const std::string& asWritten, StepReport& step) {
    if (!asWritten.empty())
      step.notes.push_back({StepFinding::letterCaseCorrected, std::string(which) + " written as " + asWritten});
    if (!IsInsideDirectory(path, m_report.gameDirectory) && !IsInsideDirectory(path, m_report.modDirectory))
      step.notes.push_back({StepFinding::outsideGameAndMod, which});
  }

  const CheckReport& m_report;
  SimulatedDisk& m_disk;
  DiskNameCache& m_names;
  CaseInsensitiveFileOps m_files;
  CollectedLog& m_log;
  std::vector<int> m_stepByOperation;  // per operation of the simulation, the step it did; 0 for none
  int m_steps = 0;
};

void NoteDirectoryCase(const char* which, const std::string& text, const std::string& resolved, CheckReport& report) {
  const std::string asWritten = PathAsWritten(text, "");
  if (asWritten != resolved)
    report.directoryNotes.push_back(
        {StepFinding::letterCaseCorrected, std::string(which) + " written as " + asWritten});
}

// Each mode's program as the launcher resolves it once the files are in
// place, and what is then at that path.
void AnalyseModes(const xmlDoc* document, const SimulatedDisk& disk, DiskNameCache& names, CheckReport& report) {
  ModeTable table;
  BuildModeTable(document, table);
  report.modeDefined = CheckMode(table, report.mode, report.scriptPath);
  for (const auto& [name, text] : table) {
    ModeReport mode;
    mode.name = name;
    mode.text = text;
    mode.path = ResolvePath(text, report.gameDirectory, names);
    const EntryFacts facts = disk.FactsAt(mode.path);
    mode.exists = facts.exists;
    mode.executable = facts.regular && disk.PermitsAt(mode.path, Permission::run);
    if (mode.executable) mode.note = InterpreterNote(disk.OriginOf(mode.path));
    if (!mode.note.empty()) mode.executable = false;
    mode.selected = name == report.mode;
    report.modes.push_back(mode);
  }
}

}  // namespace

LauncherPlan BuildLauncherPlan(const xmlDoc* document, DiskNameCache& names) {
  LauncherPlan plan;
  ScriptDirectories directories(document, names);
  plan.gameDirectory = directories.Game();
  BuildStagingPlan(document, directories, names, plan.moves, plan.copies, plan.movesAsWritten, plan.copiesAsWritten);
  plan.modDirectory = directories.Mod();
  return plan;
}

void AnalysePlan(const xmlDoc* document, const LauncherPlan& plan, const DiskNameCache& diskNames,
                 RememberedDisk& remembered, CheckReport& report, CollectedLog& log) {
  SimulatedDisk& disk = KeptUntilExit<SimulatedDisk>(remembered);
  // What was read of the disk holds for the simulation too, until a step
  // changes it, which the names are told of.
  DiskNameCache& names = KeptUntilExit<DiskNameCache>(diskNames);
  names.ReadThrough(disk);
  report.gameDirectory = plan.gameDirectory;
  report.modDirectory = plan.modDirectory;
  NoteDirectoryCase("game directory", WrittenGameDirectory(document), report.gameDirectory, report);
  NoteDirectoryCase("mod directory", WrittenModDirectory(document), report.modDirectory, report);

  StepJudge& judge = KeptUntilExit<StepJudge>(report, disk, names, log);
  for (size_t i = 0; i < plan.moves.size(); ++i)
    report.steps.push_back(judge.Judge(StepMethod::move, static_cast<int>(i), plan.moves[i], plan.movesAsWritten[i]));
  for (size_t j = 0; j < plan.copies.size(); ++j)
    report.steps.push_back(judge.Judge(StepMethod::copy, static_cast<int>(j), plan.copies[j], plan.copiesAsWritten[j]));
  AnalyseModes(document, disk, names, report);
}
