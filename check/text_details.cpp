#include "check/text_details.h"

#include "check/finding_text.h"

namespace {

void WriteModes(const CheckReport& report, const Painter& paint, std::ostream& out) {
  out << "\nModes\n";
  Table table;
  table.Add({"MODE", "TEXT", "PATH", "STATE"});
  for (const ModeReport& mode : report.modes)
    table.Add({(mode.selected ? "*" : " ") + mode.name, ShownText(mode.text), OnOneLine(mode.path), ModeState(mode)},
              mode.executable ? Tone::good
              : mode.selected ? Tone::bad
                              : Tone::warn,
              3);
  table.Write(out, paint);
  if (!report.modeDefined)
    out << "  " << paint("mode \"" + report.mode + "\" is not defined in the script", Tone::bad) << "\n";
}

std::string Outcome(const StepReport& step) {
  for (const StepNote& note : step.notes)
    if (Blocks(note.finding)) return OnOneLine(DescribeFinding(note));
  return "ok";
}

void WriteSteps(const CheckReport& report, const Painter& paint, std::ostream& out) {
  out << "\nStaging plan, in apply order\n";
  if (report.steps.empty()) {
    out << "  nothing to stage\n";
    return;
  }
  Table table;
  table.Add({"#", "STEP", "OUTCOME", "SOURCE -> DESTINATION"});
  int number = 0;
  for (const StepReport& step : report.steps) {
    table.Add({std::to_string(++number), DescribeStep(step.method, step.index), Outcome(step),
               OnOneLine(step.pair.source + " -> " + step.pair.destination)},
              step.WouldSucceed() ? Tone::good : Tone::bad, 2);
    bool first = true;
    for (const StepNote& note : step.notes) {
      if (Blocks(note.finding) && first) {
        first = false;
        continue;  // already the outcome
      }
      table.Add({"", "", "", "note: " + OnOneLine(DescribeFinding(note))},
                Blocks(note.finding) ? Tone::bad : Tone::warn, 3);
    }
  }
  table.Write(out, paint);
}

// Each unfinished session, and every path where the disk differs from the
// one that was judged.
void WriteSessionDetails(const CheckReport& report, const Painter& paint, std::ostream& out) {
  if (report.sessions.empty()) return;
  out << "\nUnfinished sessions, newest first\n";
  for (const SessionReport& session : report.sessions) {
    out << "  " << DescribeSession(session) << "\n";
    out << "    record: " << OnOneLine(session.record) << "\n";
    if (!session.judged) continue;
    for (const Misplaced& place : session.standing.misplaced)
      out << "    " << paint(DescribeMisplaced(place), Tone::bad) << "\n";
  }
}

void WriteRestore(const RestoreReport& restore, const Painter& paint, std::ostream& out) {
  if (!restore.attempted) return;
  out << "\nRestore, step by step\n";
  Table table;
  for (const RestoreAction& action : restore.actions) {
    std::string what = OnOneLine(action.from + (action.to.empty() ? "" : " -> " + action.to));
    if (!action.ok) what += ": " + action.message;
    table.Add({action.ok ? "done" : "FAILED", action.what, what}, action.ok ? Tone::good : Tone::bad, 0);
  }
  table.Write(out, paint);
}

void WriteScriptProblems(const CheckReport& report, std::ostream& out) {
  if (report.problems.empty()) return;
  out << "\nProblems in the script\n";
  for (const ScriptProblem& problem : report.problems) {
    out << "  " << problem.file << (problem.line > 0 ? ":" + std::to_string(problem.line) : "") << ": "
        << problem.description << "\n";
    if (problem.kind != ProblemKind::syntax) continue;
    for (const PathText& text : report.TextsOnLine(problem.line))
      out << "    " << DescribeWhere(text) << ": the launcher will use " << ShownText(text.text) << "\n";
  }
}

void WriteWarnings(const CheckReport& report, const Painter& paint, std::ostream& out) {
  if (report.warnings.empty()) return;
  out << "\nWarnings about the script\n";
  Table table;
  for (const ScriptWarning& warning : report.warnings)
    table.Add({DescribeWhere(warning.path), DescribeWarning(warning)}, Tone::warn, 1);
  table.Write(out, paint);
}

void WriteMessages(const CheckReport& report, const Painter& paint, std::ostream& out) {
  if (report.messages.empty()) return;
  out << "\nMessages the launcher would show\n";
  for (const std::string& message : report.messages) out << "  " << paint(message, Tone::warn) << "\n";
}

}  // namespace

std::string DescribeWhere(const PathText& path) {
  if (path.where.empty()) return "the script";
  return path.line > 0 ? path.where + ", line " + std::to_string(path.line) : path.where;
}

void WriteDetails(const CheckReport& report, const Painter& paint, std::ostream& out) {
  WriteScriptProblems(report, out);
  if (!report.valid) return;
  WriteWarnings(report, paint, out);
  WriteModes(report, paint, out);
  WriteSteps(report, paint, out);
  WriteSessionDetails(report, paint, out);
  WriteRestore(report.restore, paint, out);
  WriteMessages(report, paint, out);
}
