#include "check/run_check.h"

#include "check/kept_until_exit.h"
#include "check/plan_analysis.h"
#include "check/remembered_disk.h"
#include "check/restore.h"
#include "check/script_texts.h"
#include "platform/file_ops.h"
#include "platform/session_lock.h"
#include "platform/state_directory.h"
#include "platform/system_error.h"
#include "script/script_problems.h"
#include "staging/session_records.h"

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

SessionReport ReportOf(const FoundRecord& found) {
  SessionReport session;
  session.record = found.path;
  session.running = found.running;
  session.readable = found.readable;
  session.problem = found.problem;
  session.script = found.record.script;
  session.mode = found.record.mode;
  session.started = found.record.started;
  session.moves = found.record.plan.moves.size();
  session.copies = found.record.plan.copies.size();
  session.undoStopped = found.record.undoStopped;
  return session;
}

// The game's recorded sessions that have not ended as they should, and
// whether one runs; a launcher holds the lock unless this check does. Only
// the newest that does not run is judged against the disk: an older one's
// files lie below the newer one's.
std::vector<FoundRecord> ReadSessions(const std::string& gameKey, bool lockHeldHere, CheckReport& report) {
  std::vector<FoundRecord> records = RecordsOfGame(report.stateDirectory, gameKey);
  report.sessions.clear();
  report.sessionRunning = !lockHeldHere && SessionLock::HeldElsewhere(report.stateDirectory, gameKey);
  bool judged = false;
  for (const FoundRecord& found : records) {
    report.sessions.push_back(ReportOf(found));
    report.sessionRunning = report.sessionRunning || found.running;
    if (judged || found.running || !found.readable) continue;
    report.sessions.back().standing = JudgeSession(found.record);
    report.sessions.back().judged = judged = true;
  }
  return records;
}

// With the game's lock held: --restore puts the sessions back, --forget
// removes their records. Gives whether the disk may have changed.
bool Settle(const CheckOptions& options, const std::string& gameKey, CheckReport& report, CollectedLog& log) {
  const SessionLock lock(report.stateDirectory, gameKey);
  if (lock.Get() != SessionLock::State::held) {
    // A launcher started meanwhile, or the lock cannot be had at all.
    report.sessionRunning = lock.Get() == SessionLock::State::busy;
    if (!report.sessionRunning) report.stateProblem = "its lock cannot be taken" + SystemErrorSuffix(lock.Error());
    return false;
  }
  // Read again under the lock: what a launcher did meanwhile counts.
  const std::vector<FoundRecord> records = ReadSessions(gameKey, true, report);
  if (report.sessionRunning) return false;
  for (const std::string& unfinished : UnfinishedRecordWrites(report.stateDirectory, gameKey))
    SystemFileOps().Remove(unfinished);
  if (options.restore) {
    report.restore = RestoreSessions(records, report.sessions, SystemFileOps(), log);
    return report.restore.attempted;
  }
  for (size_t i = 0; i < records.size(); ++i)
    report.sessions[i].forgotten = SystemFileOps().Remove(records[i].path) == 0;
  return false;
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
  const std::string gameKey = GameKey(plan.gameDirectory);
  if (const int error = SessionStateDirectory(report.stateDirectory))
    report.stateProblem = "it cannot be made" + SystemErrorSuffix(error);
  else
    ReadSessions(gameKey, false, report);
  const bool settling = (options.restore || options.forget) && report.stateProblem.empty();
  if (settling && !report.sessionRunning && !report.sessions.empty() && Settle(options, gameKey, report, log)) {
    // The plan is read again, from the disk as it is now, as the next
    // launcher run would read it.
    disk = RememberedDisk();
    names = DiskNameCache(disk);
    plan = BuildLauncherPlan(document.get(), names);
    planMessages = log.Take();
  }
  log.Take();
  AnalysePlan(document.get(), plan, names, disk, report, log);
  report.messages = planMessages;
  for (std::string& message : log.Take()) report.messages.push_back(std::move(message));
  return report;
}
