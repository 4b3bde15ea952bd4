#include "check/restore.h"

#include "staging/file_steps.h"
#include "staging/staging_steps.h"

namespace {

// Lists each undo step as it is taken; a step counts as done once the next
// one begins.
class RestoreRecorder : public StagingWatch {
 public:
  RestoreRecorder(RestoreReport& report, const std::set<std::string>& namedAsWritten)
      : m_report(report), m_namedAsWritten(namedAsWritten) {}

  void BeforeStep(const StepStart& step) override {
    if (!m_report.actions.empty()) m_report.actions.back().ok = true;
    if (step.kind == StepKind::removeCopy) {
      m_report.actions.push_back({"remove", step.pair.destination, "", false, "", ""});
      return;
    }
    m_report.actions.push_back({"move back", step.pair.source, step.pair.destination, false, "", ""});
    if (m_namedAsWritten.count(step.pair.destination))
      m_report.actions.back().note =
          "put back under the name the script writes: nothing on disk showed the letter case it had";
  }
  bool StopRequested() override { return false; }

 private:
  RestoreReport& m_report;
  const std::set<std::string>& m_namedAsWritten;
};

}  // namespace

RestoreReport RestoreLeftovers(const FileList& moves, const FileList& copies, const LeftoverReport& judged,
                               const std::set<std::string>& namedAsWritten, FileOps& files, CollectedLog& log) {
  RestoreReport report;
  // A copy's temporary file is no one's but a killed session's, whatever
  // else the disk holds.
  for (const std::string& temporary : judged.temporaries) {
    report.attempted = true;
    report.actions.push_back({"remove", temporary, "", false, "", ""});
    log.Take();
    report.actions.back().ok = RemoveFile(files, temporary);
    if (!report.actions.back().ok) {
      report.ok = false;
      report.actions.back().message = log.TakeJoined();
      return report;
    }
  }
  if (judged.state != LeftoverState::leftovers) return report;
  report.attempted = true;
  StagingProgress left{judged.movesDone, judged.copiesDone};
  log.Take();
  RestoreRecorder recorder(report, namedAsWritten);
  // The duplicate a move cut short left goes first: it is the newest step.
  if (judged.cutShortMove >= 0) {
    const std::string& duplicate = moves[judged.cutShortMove].destination;
    report.actions.push_back({"remove", duplicate, "", false, "", ""});
    if (!RemoveFile(files, duplicate)) {
      report.ok = false;
      report.actions.back().message = log.TakeJoined();
      return report;
    }
  }
  report.ok = RollBackStaging(moves, copies, left, files, &recorder);
  if (report.actions.empty()) return report;
  report.actions.back().ok = report.ok;
  if (!report.ok) report.actions.back().message = log.TakeJoined();
  return report;
}
