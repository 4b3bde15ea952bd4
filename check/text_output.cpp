#include "check/text_output.h"

#include "check/finding_text.h"
#include "check/report_summary.h"
#include "check/text_details.h"
#include "check/text_table.h"
#include "report/counted.h"

namespace {

// Examples of each kind of finding in the summary; the rest are counted.
constexpr size_t kExamples = 3;
// The summary's head: the longest label and two spaces.
constexpr size_t kLabelWidth = sizeof "Sessions" + 1;

// The summary's examples of one kind: the first few rows, and how many more
// there are.
class Examples {
 public:
  explicit Examples(Tone tone, size_t indent = 4) : m_tone(tone), m_table(indent) {}
  // Adds a row whose cell `toned` is coloured, or only counts it once there
  // are enough; false then.
  bool Add(std::vector<std::string> cells, size_t toned = 1) { return Add(std::move(cells), toned, m_tone); }
  bool Add(std::vector<std::string> cells, size_t toned, Tone tone) {
    if (m_table.Rows() >= kExamples) {
      ++m_more;
      return false;
    }
    m_table.Add(std::move(cells), tone, toned);
    return true;
  }
  // Whether one more row would be shown; when not, it is counted here, so
  // that the rows past the first few cost no text at all.
  bool ShowsNextRow() {
    if (m_table.Rows() < kExamples) return true;
    ++m_more;
    return false;
  }
  // How many rows were offered, shown or counted.
  size_t Count() const { return m_table.Rows() + m_more; }

  void Write(std::ostream& out, const Painter& paint) const {
    m_table.Write(out, paint);
    if (m_more > 0) out << std::string(m_table.Indent(), ' ') << "and " << m_more << " more\n";
  }

 private:
  Tone m_tone;
  Table m_table;
  size_t m_more = 0;
};

std::string Where(const ScriptProblem& problem) {
  return problem.file + (problem.line > 0 ? ":" + std::to_string(problem.line) : "") + ":";
}

// Each problem, and below a syntax error the path texts written on its
// line, as the launcher takes them once the parser has repaired them.
void WriteProblemExamples(const CheckReport& report, ProblemKind kind, const Painter& paint, std::ostream& out) {
  size_t shown = 0, more = 0;
  for (const ScriptProblem& problem : report.problems) {
    if (problem.kind != kind) continue;
    if (shown == kExamples) {
      ++more;
      continue;
    }
    ++shown;
    out << "    " << Where(problem) << " " << problem.description << "\n";
    if (kind != ProblemKind::syntax) continue;
    Examples texts(Tone::bad, 6);
    for (const PathText& text : report.TextsOnLine(problem.line))
      texts.Add({DescribeWhere(text) + ": the launcher will use " + ShownText(text.text)}, 0);
    texts.Write(out, paint);
  }
  if (more > 0) out << "    and " << more << " more\n";
}

void WriteExamples(const CheckReport& report, const FindingCount& count, const Painter& paint, std::ostream& out) {
  Examples examples(count.blocks ? Tone::bad : Tone::warn);
  switch (count.of) {
    case CountOf::problems:
      return WriteProblemExamples(report, count.problem, paint, out);
    case CountOf::stepFindings:
      for (const StepNote& note : report.directoryNotes)
        if (note.finding == count.finding && examples.ShowsNextRow())
          examples.Add({"directory", OnOneLine(DescribeFinding(note))});
      for (const StepReport& step : report.steps)
        for (const StepNote& note : step.notes)
          if (note.finding == count.finding && examples.ShowsNextRow())
            examples.Add({DescribeStep(step.method, step.index), OnOneLine(DescribeFinding(note)),
                          OnOneLine(step.pair.source + " -> " + step.pair.destination)});
      break;
    case CountOf::warnings:
      for (const ScriptWarning& warning : report.warnings)
        if (warning.kind == count.warning && examples.ShowsNextRow())
          examples.Add({DescribeWhere(warning.path) + ":", DescribeWarning(warning)});
      break;
    case CountOf::messages:
      for (const std::string& message : report.messages) examples.Add({message}, 0);
      break;
  }
  examples.Write(out, paint);
}

void WriteFindings(const CheckReport& report, const ReportSummary& summary, const Painter& paint, std::ostream& out) {
  if (summary.counts.empty()) return;
  out << "\nFindings\n";
  for (const FindingCount& count : summary.counts) {
    out << "  " << paint(count.title + ": " + std::to_string(count.count), count.blocks ? Tone::bad : Tone::warn)
        << "\n";
    WriteExamples(report, count, paint, out);
  }
}

// A line of the summary's head: its label, padded so that the values align.
std::string Label(const char* label) {
  std::string padded = label;
  padded.resize(kLabelWidth, ' ');
  return padded;
}

std::string ScriptState(const CheckReport& report, const Painter& paint) {
  if (!report.valid) return paint("not valid", Tone::bad);
  if (const int repaired = report.RepairedErrors())
    return paint("valid once repaired, but not well-formed XML (" +
                     Counted(static_cast<size_t>(repaired), "error", "errors") + ")",
                 Tone::bad);
  return paint("valid", Tone::good);
}

std::string ModeLine(const CheckReport& report, const Painter& paint) {
  if (!report.modeDefined) return report.mode + "  " + paint("not defined in the script", Tone::bad);
  for (const ModeReport& mode : report.modes)
    if (mode.selected)
      return mode.name + "  " + OnOneLine(mode.path) + "  " +
             paint(ModeState(mode), mode.executable ? Tone::good : Tone::bad);
  return report.mode;
}

std::string StepsLine(const CheckReport& report, const Painter& paint) {
  if (report.steps.empty()) return "none: nothing to stage";
  size_t moves = 0, failing = 0;
  for (const StepReport& step : report.steps) {
    moves += step.method == StepMethod::move;
    failing += !step.WouldSucceed();
  }
  const size_t copies = report.steps.size() - moves;
  const std::string total =
      Counted(report.steps.size(), "step", "steps") + " (" +
      (moves == 0    ? Counted(copies, "copy", "copies")
       : copies == 0 ? Counted(moves, "move", "moves")
                     : Counted(moves, "move", "moves") + ", then " + Counted(copies, "copy", "copies")) +
      "): ";
  if (failing > 0) return total + paint(std::to_string(failing) + " would fail", Tone::bad);
  return total + paint(report.steps.size() == 1 ? "it would succeed" : "every one would succeed", Tone::good);
}

Tone SessionTone(const SessionReport& session) {
  if (session.restored || session.forgotten) return Tone::good;
  if (!session.readable || (session.judged && session.standing.state == SessionStanding::State::unrecognised))
    return Tone::bad;
  return Tone::warn;
}

// The game's unfinished sessions: the newest in a line, with where its
// files differ from it when it is left alone, and how many older ones wait.
void WriteSessions(const CheckReport& report, const Painter& paint, std::ostream& out) {
  out << Label("Sessions");
  const std::string indent(kLabelWidth, ' ');
  if (!report.stateProblem.empty()) {
    out << paint("the records in '" + OnOneLine(report.stateDirectory) + "' cannot be read: " + report.stateProblem,
                 Tone::bad)
        << "\n";
    return;
  }
  if (report.sessions.empty()) {
    out << (report.sessionRunning
                ? paint("a session of this game is running now: what is in place is its own", Tone::warn)
                : "none unfinished")
        << "\n";
    return;
  }
  const SessionReport& newest = report.sessions.front();
  out << paint(DescribeSession(newest), SessionTone(newest)) << "\n";
  if (newest.judged) {
    Examples misplaced(Tone::bad, indent.size());
    for (const Misplaced& place : newest.standing.misplaced) misplaced.Add({DescribeMisplaced(place)}, 0);
    misplaced.Write(out, paint);
  }
  if (report.sessions.size() > 1)
    out << indent << "and " << Counted(report.sessions.size() - 1, "older session", "older sessions") << "\n";
}

void WriteHead(const CheckReport& report, const Painter& paint, std::ostream& out) {
  out << Label("Script") << report.scriptPath << ": " << ScriptState(report, paint) << "\n";
  if (!report.valid) return;
  out << Label("Game") << OnOneLine(report.gameDirectory) << "\n";
  out << Label("Mod") << OnOneLine(report.modDirectory) << "\n";
  out << Label("Mode") << ModeLine(report, paint) << "\n";
  out << Label("Steps") << StepsLine(report, paint) << "\n";
  WriteSessions(report, paint, out);
}

// What a restore did, in a line, and the undo step that failed.
void WriteRestore(const RestoreReport& restore, const Painter& paint, std::ostream& out) {
  if (!restore.attempted) return;
  out << "\nRestore\n";
  size_t done = 0;
  for (const RestoreAction& action : restore.actions) done += action.ok;
  if (restore.ok) {
    out << "  "
        << paint(done == 0 ? std::string("nothing of the session was in place: only its record is removed")
                           : Counted(done, "undo step", "undo steps") + " done: the session's files are put back",
                 Tone::good)
        << "\n";
    return;
  }
  out << "  "
      << paint("the restore stopped at the step that failed, after " + Counted(done, "undo step", "undo steps"),
               Tone::bad)
      << "\n";
  for (const RestoreAction& action : restore.actions)
    if (!action.ok)
      out << "  " << paint("FAILED", Tone::bad) << "  " << action.what << "  "
          << OnOneLine(action.from + (action.to.empty() ? "" : " -> " + action.to)) << ": " << action.message << "\n";
}

void WriteVerdict(const CheckReport& report, const ReportSummary& summary, const Painter& paint, std::ostream& out) {
  out << "\n" << paint(summary.verdict, report.Ok() ? Tone::good : Tone::bad) << "\n";
}

void WriteTodo(const ReportSummary& summary, std::ostream& out) {
  if (summary.todo.empty()) return;
  out << "What to do\n";
  for (const ToDo& todo : summary.todo) {
    out << "  " << todo.text << (todo.command.empty() ? "" : ":") << "\n";
    if (!todo.command.empty()) out << "    " << todo.command << "\n";
  }
}

}  // namespace

void WriteProblems(const std::vector<ScriptProblem>& problems, std::ostream& out) {
  for (const ScriptProblem& problem : problems) {
    out << problem.file;
    if (problem.line > 0) out << ":" << problem.line;
    out << ": " << problem.description << "\n";
  }
}

void WriteTextReport(const CheckReport& report, bool colour, TextDetail detail, std::ostream& out) {
  const Painter paint(colour);
  const ReportSummary summary = Summarise(report);
  WriteHead(report, paint, out);
  WriteFindings(report, summary, paint, out);
  WriteRestore(report.restore, paint, out);
  WriteVerdict(report, summary, paint, out);
  WriteTodo(summary, out);
  if (detail == TextDetail::summary) {
    if (report.valid) out << "Every mode and step, and each unfinished session: add --verbose.\n";
    return;
  }
  WriteDetails(report, paint, out);
  WriteVerdict(report, summary, paint, out);
}
