#include "check/run_check.h"

#include <optional>

#include "check/leftovers.h"
#include "check/plan_analysis.h"
#include "check/restore.h"
#include "platform/file_ops.h"
#include "platform/session_lock.h"
#include "script/script_problems.h"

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

}  // namespace

CheckReport RunCheck(const CheckOptions& options, CollectedLog& log) {
  CheckReport report;
  report.scriptPath = options.script;
  report.mode = options.mode;
  ScriptDocument document;
  if (!LoadForCheck(options, document, report, log)) return report;

  DiskNameCache names;
  LauncherPlan plan = BuildLauncherPlan(document.get(), names);
  // Held through a restore, so that no session can start meanwhile; let go
  // at once otherwise, so that a check never keeps a player from playing.
  std::optional<SessionLock> lock(std::in_place, GameDirectory(document.get(), names));
  report.sessionRunning = lock->Get() == SessionLock::State::busy;
  if (!options.restore) lock.reset();
  report.leftovers = JudgeLeftovers(plan.moves, plan.copies);
  if (options.restore && !report.sessionRunning) {
    report.restore = RestoreLeftovers(plan.moves, plan.copies, report.leftovers, SystemFileOps(), log);
    if (report.restore.attempted) {
      // The names on disk have changed; the plan is read again as the next
      // launcher run would read it.
      log.Take();
      names = DiskNameCache();
      plan = BuildLauncherPlan(document.get(), names);
    }
  }
  AnalysePlan(document.get(), plan, names, report);
  report.messages = log.Take();
  return report;
}
