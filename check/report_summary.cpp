#include "check/report_summary.h"

#include <algorithm>
#include <map>

#include "check/finding_text.h"
#include "platform/process.h"
#include "report/counted.h"
#include "report/restore_command.h"

namespace {

FindingCount Counting(CountOf of, const std::string& kind, const std::string& title, int count, bool blocks) {
  FindingCount counting;
  counting.of = of;
  counting.kind = kind;
  counting.title = title;
  counting.count = count;
  counting.blocks = blocks;
  return counting;
}

void CountProblems(const CheckReport& report, std::vector<FindingCount>& counts) {
  for (const ProblemKind kind :
       {ProblemKind::unreadable, ProblemKind::syntax, ProblemKind::structure, ProblemKind::warning}) {
    const auto count = std::count_if(report.problems.begin(), report.problems.end(),
                                     [kind](const ScriptProblem& problem) { return problem.kind == kind; });
    if (count == 0) continue;
    counts.push_back(Counting(CountOf::problems, ProblemKindName(kind), ProblemTitle(kind, report.valid),
                              static_cast<int>(count), kind != ProblemKind::warning));
    counts.back().problem = kind;
  }
}

// Each kind in the order the kinds are declared, those that block first.
void CountStepFindings(const CheckReport& report, std::vector<FindingCount>& counts) {
  std::map<StepFinding, int> found;
  for (const StepNote& note : report.directoryNotes) ++found[note.finding];
  for (const StepReport& step : report.steps)
    for (const StepNote& note : step.notes) ++found[note.finding];
  for (const bool blocking : {true, false})
    for (const auto& [finding, count] : found) {
      if (Blocks(finding) != blocking) continue;
      counts.push_back(Counting(CountOf::stepFindings, FindingName(finding), FindingTitle(finding), count, blocking));
      counts.back().finding = finding;
    }
}

void CountWarnings(const CheckReport& report, std::vector<FindingCount>& counts) {
  std::map<ScriptWarningKind, int> found;
  for (const ScriptWarning& warning : report.warnings) ++found[warning.kind];
  for (const auto& [kind, count] : found) {
    counts.push_back(Counting(CountOf::warnings, WarningName(kind), WarningTitle(kind), count, false));
    counts.back().warning = kind;
  }
}

std::string ModeReason(const CheckReport& report) {
  if (!report.modeDefined) return "mode \"" + report.mode + "\" is not defined in the script";
  for (const ModeReport& mode : report.modes)
    if (mode.selected && !mode.executable)
      return "the program of mode \"" + mode.name + "\" " + (mode.exists ? ModeState(mode) : "is missing");
  return "";
}

std::vector<std::string> Reasons(const CheckReport& report) {
  if (!report.valid)
    return {"the script is not valid (" + Counted(static_cast<int>(report.problems.size()), "problem", "problems") +
            ")"};
  if (report.sessionRunning) return {"a session of this game is running"};
  std::vector<std::string> reasons;
  if (const int repaired = report.RepairedErrors())
    reasons.push_back("the script is not well-formed XML (" + Counted(repaired, "error", "errors") +
                      ", which the launcher's parser repairs without a word)");
  if (!report.stateProblem.empty())
    reasons.push_back("the records of this game's sessions cannot be read (" + report.stateProblem + ")");
  if (report.restore.attempted && !report.restore.ok)
    reasons.push_back("the restore stopped at a step that failed");
  else if (const size_t unfinished = report.UnfinishedSessions())
    reasons.push_back(unfinished == 1 ? std::string("a session of this game is not put back yet")
                                      : std::to_string(unfinished) + " sessions of this game are not put back yet");
  const auto failing = std::count_if(report.steps.begin(), report.steps.end(),
                                     [](const StepReport& step) { return !step.WouldSucceed(); });
  if (failing > 0)
    reasons.push_back(std::to_string(failing) + " of " +
                      Counted(static_cast<int>(report.steps.size()), "step", "steps") + " would fail");
  const std::string mode = ModeReason(report);
  if (!mode.empty()) reasons.push_back(mode);
  return reasons;
}

std::string Verdict(const CheckReport& report, const std::vector<std::string>& reasons) {
  if (report.Ok()) return "Ready: every step would succeed and the game can be started";
  if (reasons.empty()) return "Not ready: the launcher would not run this session as it stands";
  std::string verdict = "Not ready: ";
  for (size_t i = 0; i < reasons.size(); ++i) verdict += (i ? "; " : "") + reasons[i];
  return verdict;
}

// What mends the script's repaired errors: its encoding, or its markup.
void AddSyntaxAdvice(const CheckReport& report, std::vector<ToDo>& todo) {
  bool encoding = false, markup = false;
  for (const ScriptProblem& problem : report.problems) {
    if (problem.kind != ProblemKind::syntax) continue;
    (problem.encoding ? encoding : markup) = true;
  }
  if (encoding)
    todo.push_back(
        {"save the script as UTF-8, or name its encoding in its first line, as in <?xml version=\"1.0\" "
         "encoding=\"windows-1252\"?> for a script saved as ANSI on Windows",
         ""});
  if (markup)
    todo.push_back(
        {"mend the XML at the lines named: in a text write & as &amp; and < as &lt;, and close every "
         "element you open",
         ""});
}

// What mends each kind of step that would fail.
void AddStepAdvice(const CheckReport& report, std::vector<ToDo>& todo) {
  std::map<StepFinding, bool> found;
  for (const StepReport& step : report.steps)
    for (const StepNote& note : step.notes) found[note.finding] = true;
  for (const StepNote& note : report.directoryNotes) found[note.finding] = true;
  const std::pair<StepFinding, const char*> advice[] = {
      {StepFinding::sourceMissing,
       "put the mod's files where the script looks for them (each source missing), as the mod's instructions say"},
      {StepFinding::destinationExists,
       "a move or copy never replaces a file: remove or rename what stands at each destination that already "
       "exists, or have the script move the game's own file aside first"},
      {StepFinding::destinationDirectoryMissing,
       "make each destination directory that is missing, or mend the script's paths: Vantor makes no directory"},
      {StepFinding::destinationsCollide, "mend the script: two of its steps put a file in the same place"},
      {StepFinding::fails, "mend the cause each failing step names"},
  };
  for (const auto& [finding, text] : advice)
    if (found.count(finding) > 0) todo.push_back({text, ""});
}

std::vector<ToDo> Todo(const CheckReport& report) {
  if (!report.valid) return {{"mend the script where each of its problems says", ""}};
  if (report.sessionRunning) return {{"check again once the running session has ended", ""}};
  std::vector<ToDo> todo;
  AddSyntaxAdvice(report, todo);
  // A session not put back has its files where the steps look: putting it
  // back comes first.
  if (report.UnfinishedSessions() == 0) {
    AddStepAdvice(report, todo);
    return todo;
  }
  const SessionReport& newest = report.sessions.front();
  const bool leftAlone =
      !newest.readable || (newest.judged && newest.standing.state == SessionStanding::State::unrecognised);
  if (report.restore.attempted && !report.restore.ok)
    todo.push_back({"mend the cause the failed undo step names, then restore again",
                    RestoreCommand(CheckProgramWord(), report.scriptPath)});
  else if (!leftAlone)
    todo.push_back({"put back what the unfinished session left, then check again",
                    RestoreCommand(CheckProgramWord(), report.scriptPath)});
  else
    todo.push_back(
        {"put the files named back where the session found them and restore again; or, once you have put "
         "the game back yourself, forget the session",
         ForgetCommand(CheckProgramWord(), report.scriptPath)});
  return todo;
}

}  // namespace

ReportSummary Summarise(const CheckReport& report) {
  ReportSummary summary;
  CountProblems(report, summary.counts);
  if (report.valid) {
    CountStepFindings(report, summary.counts);
    CountWarnings(report, summary.counts);
  }
  if (!report.messages.empty())
    summary.counts.push_back(Counting(CountOf::messages, "launcher-message", "messages the launcher would show",
                                      static_cast<int>(report.messages.size()), false));
  summary.reasons = Reasons(report);
  if (report.Ok()) summary.reasons.clear();
  summary.verdict = Verdict(report, summary.reasons);
  summary.todo = Todo(report);
  return summary;
}
