#include "check/run_check.h"

#include <algorithm>
#include <optional>

#include "check/kept_until_exit.h"
#include "check/plan_analysis.h"
#include "check/remembered_disk.h"
#include "check/restore.h"
#include "check/return_names.h"
#include "check/script_texts.h"
#include "platform/disk_view.h"
#include "platform/file_ops.h"
#include "platform/session_lock.h"
#include "script/script_problems.h"
#include "staging/case_insensitive_file_ops.h"
#include "staging/leftovers.h"

namespace {

bool LoadForCheck(const CheckOptions& options, ScriptDocument& document, CheckReport& report, CollectedLog& log) {
  report.valid = LoadScriptCollectingProblems(options.script, document, report.problems);
  // What the loader told the log (an unopenable file) the problem list
  // already says; only what it did not say is kept.
  const std::vector<std::string> logged = log.Take();
  if (!report.valid && report.problems.empty())
    for (const std::string& message : logged) report.problems.push_back({options.script, 0, message});
  return report.valid;
}

// Whether every step of the plan would succeed from the disk as it is: then a
// session could start here, and the disk may never have been touched.
bool EveryStepWouldSucceedNow(const xmlDoc* document, const LauncherPlan& plan, const DiskNameCache& names,
                              RememberedDisk& disk, CollectedLog& log) {
  CheckReport scratch;
  AnalysePlan(document, plan, names, disk, scratch, log);
  log.Take();
  return std::all_of(scratch.steps.begin(), scratch.steps.end(),
                     [](const StepReport& step) { return step.WouldSucceed(); });
}

}  // namespace

CheckReport RunCheck(const CheckOptions& options, CollectedLog& log) {
  CheckReport report;
  report.scriptPath = options.script;
  report.mode = options.mode;
  // The tables a check builds are freed with the process.
  ScriptDocument& document = KeptUntilExit<ScriptDocument>();
  if (!LoadForCheck(options, document, report, log)) return report;
  NoteScriptTexts(document.get(), report);

  RememberedDisk& disk = KeptUntilExit<RememberedDisk>();
  DiskNameCache& names = KeptUntilExit<DiskNameCache>(disk);
  LauncherPlan& plan = KeptUntilExit<LauncherPlan>(BuildLauncherPlan(document.get(), names));
  std::vector<std::string> planMessages = log.Take();
  // Held through a restore, so that no session can start meanwhile; let go
  // at once otherwise, so that a check never keeps a player from playing.
  std::optional<SessionLock> lock(std::in_place, plan.gameDirectory);
  report.sessionRunning = lock->Get() == SessionLock::State::busy;
  if (!options.restore) lock.reset();
  report.leftovers = JudgeLeftovers(plan.moves, plan.copies, names);
  if (report.leftovers.state == LeftoverState::leftovers &&
      EveryStepWouldSucceedNow(document.get(), plan, names, disk, log)) {
    report.leftovers.state = LeftoverState::ambiguous;
    report.leftovers.ambiguity = "the files are also as they are before any session, ready for one to start";
  }
  if (options.restore && !report.sessionRunning) {
    CaseInsensitiveFileOps files(SystemFileOps(), names);
    const ReturnNames returnNames = NamesToReturnUnder(plan);
    report.restore =
        RestoreLeftovers(returnNames.moves, plan.copies, report.leftovers, returnNames.asWritten, files, log);
    log.Take();
    if (report.restore.attempted) {
      // The plan is read again, from the disk as it is now, as the next
      // launcher run would read it.
      disk = RememberedDisk();
      names = DiskNameCache(disk);
      plan = BuildLauncherPlan(document.get(), names);
      planMessages = log.Take();
    }
  }
  AnalysePlan(document.get(), plan, names, disk, report, log);
  report.messages = planMessages;
  for (std::string& message : log.Take()) report.messages.push_back(std::move(message));
  return report;
}
