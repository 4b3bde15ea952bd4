#include "check/text_output.h"

#include "check/finding_text.h"
#include "check/report_summary.h"
#include "check/text_details.h"
#include "check/text_table.h"
#include "report/counted.h"

namespace {

// Examples of each kind of finding in the summary; the rest are counted.
constexpr size_t kExamples = 3;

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
  padded.resize(sizeof "Leftovers", ' ');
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

std::string InPlace(const LeftoverReport& left) {
  return "the first " + Counted(static_cast<size_t>(left.movesDone), "move", "moves") + " and " +
         Counted(static_cast<size_t>(left.copiesDone), "copy", "copies");
}

std::string LeftoverLine(const CheckReport& report, const Painter& paint) {
  const LeftoverReport& left = report.leftovers;
  if (report.sessionRunning)
    return paint("a session of this game is running now: what is in place is its own, and nothing is restored",
                 Tone::warn);
  switch (left.state) {
    case LeftoverState::clean:
      return "none: no step of the plan is in place";
    case LeftoverState::leftovers:
      return paint(
          InPlace(left) + (report.restore.attempted ? " were" : " are") + " in place, as a killed session leaves them",
          Tone::warn);
    case LeftoverState::ambiguous:
      return paint(InPlace(left) + " look as a killed session leaves them, but " + left.ambiguity +
                       ": both readings are possible, so nothing is touched",
                   Tone::warn);
    case LeftoverState::unrecognised:
      break;
  }
  return paint("the files are not as a killed session leaves them: nothing is touched", Tone::bad);
}

// The leftovers in one line; for a state that is left alone, the steps that
// make it so: those whose files were touched first, then those in place.
void WriteLeftovers(const CheckReport& report, const Painter& paint, std::ostream& out) {
  out << Label("Leftovers") << LeftoverLine(report, paint) << "\n";
  const LeftoverReport& left = report.leftovers;
  const std::string indent(sizeof "Leftovers", ' ');
  if (left.state == LeftoverState::leftovers && left.cutShortMove >= 0)
    out << indent << DescribeStep(StepMethod::move, left.cutShortMove)
        << " was cut short between two file systems: both its files hold the same bytes, and its destination is "
           "the one to remove\n";
  for (const std::string& temporary : left.temporaries)
    out << indent << paint("the temporary file of a copy cut short: " + temporary, Tone::warn) << "\n";
  if (report.sessionRunning || left.state == LeftoverState::clean || left.state == LeftoverState::leftovers) return;
  Examples steps(Tone::plain);
  for (const LeftoverStep& step : left.steps)
    if (!step.note.empty()) steps.Add(LeftoverCells(step), 1, LeftoverTone(step));
  for (const LeftoverStep& step : left.steps)
    if (step.note.empty() && step.done) steps.Add(LeftoverCells(step), 1, LeftoverTone(step));
  steps.Write(out, paint);
}

void WriteHead(const CheckReport& report, const Painter& paint, std::ostream& out) {
  out << Label("Script") << report.scriptPath << ": " << ScriptState(report, paint) << "\n";
  if (!report.valid) return;
  out << Label("Game") << OnOneLine(report.gameDirectory) << "\n";
  out << Label("Mod") << OnOneLine(report.modDirectory) << "\n";
  out << Label("Mode") << ModeLine(report, paint) << "\n";
  out << Label("Steps") << StepsLine(report, paint) << "\n";
  WriteLeftovers(report, paint, out);
}

// The files that went back under the names the script writes, since nothing
// on disk showed the letter case they had: a few, and how many.
void WriteNamedAsWritten(const RestoreReport& restore, const Painter& paint, std::ostream& out) {
  Examples named(Tone::warn);
  for (const RestoreAction& action : restore.actions)
    if (!action.note.empty()) named.Add({OnOneLine(action.to)}, 0);
  if (named.Count() == 0) return;
  out << "  "
      << paint(Counted(named.Count(), "file", "files") +
                   " went back under the name the script writes, since nothing on disk showed the letter case it "
                   "had; if the game names it otherwise, rename it:",
               Tone::warn)
      << "\n";
  named.Write(out, paint);
}

// What a restore did, in a line, and the undo step that failed.
void WriteRestore(const RestoreReport& restore, const Painter& paint, std::ostream& out) {
  if (!restore.attempted) return;
  out << "\nRestore\n";
  size_t done = 0;
  for (const RestoreAction& action : restore.actions) done += action.ok;
  if (restore.ok) {
    out << "  "
        << paint(Counted(done, "undo step", "undo steps") + " done: the killed session's files are put back",
                 Tone::good)
        << "\n";
    WriteNamedAsWritten(restore, paint, out);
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
    if (report.valid) out << "Every mode, step and leftover: add --verbose.\n";
    return;
  }
  WriteDetails(report, paint, out);
  WriteVerdict(report, summary, paint, out);
}
