#include "check/restore.h"

#include "staging/file_steps.h"
#include "staging/session_restore.h"

namespace {

// Lists each undo step as it is taken; a step counts as done once the next
// one begins.
class RestoreRecorder : public StagingWatch {
 public:
  explicit RestoreRecorder(RestoreReport& report) : m_report(report) {}

  void BeforeStep(const StepStart& step) override {
    Close(true);
    if (step.kind == StepKind::removeCopy)
      m_report.actions.push_back({"remove", step.pair.destination, "", false, ""});
    else
      m_report.actions.push_back({"move back", step.pair.source, step.pair.destination, false, ""});
    m_open = true;
  }
  bool StopRequested() override { return false; }

  // The last step listed ended so; `message` says why it failed.
  void Close(bool ok, const std::string& message = "") {
    if (!m_open) return;
    m_report.actions.back().ok = ok;
    m_report.actions.back().message = message;
    m_open = false;
  }

 private:
  RestoreReport& m_report;
  bool m_open = false;
};

bool Removed(const std::string& path, FileOps& files, RestoreRecorder& recorder, CollectedLog& log) {
  recorder.BeforeStep({StepKind::removeCopy, {"", path}, 0, 1, nullptr});
  const bool removed = RemoveFile(files, path);
  recorder.Close(removed, log.TakeJoined());
  return removed;
}

bool PutBack(const FoundRecord& found, const SessionStanding& standing, FileOps& files, RestoreRecorder& recorder,
             CollectedLog& log) {
  for (const std::string& temporary : SessionTemporaries(found.record))
    if (!Removed(temporary, files, recorder, log)) return false;
  const bool undone = UndoSession(found.record, standing, files, &recorder);
  recorder.Close(undone, log.TakeJoined());
  return undone;
}

}  // namespace

RestoreReport RestoreSessions(const std::vector<FoundRecord>& records, std::vector<SessionReport>& sessions,
                              FileOps& files, CollectedLog& log) {
  RestoreReport report;
  RestoreRecorder recorder(report);
  log.Take();
  for (size_t i = 0; i < records.size(); ++i) {
    const FoundRecord& found = records[i];
    if (!found.readable || found.running) break;
    // Judged again now, with every newer session put back.
    sessions[i].standing = JudgeSession(found.record);
    sessions[i].judged = true;
    if (sessions[i].standing.state == SessionStanding::State::unrecognised) break;
    report.attempted = true;
    if (!PutBack(found, sessions[i].standing, files, recorder, log)) {
      report.ok = false;
      sessions[i].standing = JudgeSession(found.record);
      break;
    }
    if (!RemoveFile(files, found.path)) {
      report.actions.push_back({"remove", found.path, "", false, log.TakeJoined()});
      report.ok = false;
      break;
    }
    sessions[i].restored = true;
  }
  return report;
}
