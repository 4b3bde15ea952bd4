#include "check/text_output.h"

#include <algorithm>

#include "check/finding_text.h"

namespace {

enum class Tone { plain, good, warn, bad };

class Painter {
 public:
  explicit Painter(bool colour) : m_colour(colour) {}
  std::string operator()(const std::string& text, Tone tone) const {
    if (!m_colour || tone == Tone::plain) return text;
    const char* code = tone == Tone::good ? "\033[32m" : tone == Tone::warn ? "\033[33m" : "\033[1;31m";
    return code + text + "\033[0m";
  }

 private:
  bool m_colour;
};

// Rows of cells printed with every column but the last padded to its widest
// cell; colour is added after padding so that escapes take no width.
class Table {
 public:
  void Add(std::vector<std::string> cells, Tone tone = Tone::plain, size_t toned = 0) {
    m_rows.push_back({std::move(cells), tone, toned});
  }
  void Write(std::ostream& out, const Painter& paint) const {
    std::vector<size_t> widths;
    for (const Row& row : m_rows)
      for (size_t i = 0; i < row.cells.size(); ++i) {
        if (widths.size() <= i) widths.push_back(0);
        widths[i] = std::max(widths[i], row.cells[i].size());
      }
    for (const Row& row : m_rows) {
      std::string line = "  ";
      for (size_t i = 0; i < row.cells.size(); ++i) {
        std::string cell = row.cells[i];
        if (i + 1 < row.cells.size()) cell.resize(widths[i], ' ');
        line += (i == row.toned ? paint(cell, row.tone) : cell) + (i + 1 < row.cells.size() ? "  " : "");
      }
      line.erase(line.find_last_not_of(' ') + 1);
      out << line << "\n";
    }
  }

 private:
  struct Row {
    std::vector<std::string> cells;
    Tone tone;
    size_t toned;
  };
  std::vector<Row> m_rows;
};

std::string ModeState(const ModeReport& mode) {
  if (mode.executable) return "can be started";
  if (!mode.note.empty()) return "cannot be started" + mode.note;
  return mode.exists ? "cannot be executed" : "missing";
}

void WriteModes(const CheckReport& report, const Painter& paint, std::ostream& out) {
  out << "\nModes\n";
  Table table;
  table.Add({"MODE", "TEXT", "PATH", "STATE"});
  for (const ModeReport& mode : report.modes)
    table.Add({(mode.selected ? "*" : " ") + mode.name, mode.text, mode.path, ModeState(mode)},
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
    if (Blocks(note.finding)) return DescribeFinding(note);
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
               step.pair.source + " -> " + step.pair.destination},
              step.WouldSucceed() ? Tone::good : Tone::bad, 2);
    bool first = true;
    for (const StepNote& note : step.notes) {
      if (Blocks(note.finding) && first) {
        first = false;
        continue;  // already the outcome
      }
      table.Add({"", "", "", "note: " + DescribeFinding(note)}, Blocks(note.finding) ? Tone::bad : Tone::warn, 3);
    }
  }
  table.Write(out, paint);
}

std::string Count(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

void WriteLeftovers(const CheckReport& report, const Painter& paint, std::ostream& out) {
  const LeftoverReport& left = report.leftovers;
  out << "\nLeftovers of a killed session\n";
  if (report.sessionRunning) {
    out << "  "
        << paint("a session of this game is running now: what is in place is its own, and nothing is restored",
                 Tone::warn)
        << "\n";
    return;
  }
  for (const std::string& temporary : left.temporaries)
    out << "  " << paint("the temporary file of a copy cut short: " + temporary, Tone::warn) << "\n";
  if (left.state == LeftoverState::clean) {
    out << "  none: no step of the plan is in place\n";
  } else if (left.state == LeftoverState::leftovers) {
    out << "  "
        << paint("the first " + Count(left.movesDone, "move", "moves") + " and " +
                     Count(left.copiesDone, "copy", "copies") + (report.restore.attempted ? " were" : " are") +
                     " in place, as a killed session leaves them",
                 Tone::warn)
        << "\n";
    if (left.cutShortMove >= 0)
      out << "  " << DescribeStep(StepMethod::move, left.cutShortMove)
          << " was cut short between two file systems: both its files hold the same bytes, and its destination is "
             "the one to remove\n";
    if (!report.restore.attempted) out << "  run vantor-check --restore to undo them\n";
  } else if (left.state == LeftoverState::ambiguous) {
    out << "  "
        << paint("the first " + Count(left.movesDone, "move", "moves") + " and " +
                     Count(left.copiesDone, "copy", "copies") + " look as a killed session leaves them, but " +
                     left.ambiguity + ": both readings are possible, so nothing is touched",
                 Tone::warn)
        << "\n";
  } else {
    out << "  " << paint("the files are not as a killed session leaves them: nothing is touched", Tone::bad) << "\n";
  }
  if (left.state == LeftoverState::clean) return;
  Table table;
  for (const LeftoverStep& step : left.steps)
    if (step.done || !step.note.empty())
      table.Add({DescribeStep(step.method, step.index), step.done ? "in place" : "not in place", step.note},
                step.done ? Tone::warn : Tone::plain, 1);
  table.Write(out, paint);
}

void WriteRestore(const RestoreReport& restore, const Painter& paint, std::ostream& out) {
  if (!restore.attempted) return;
  out << "\nRestore\n";
  Table table;
  for (const RestoreAction& action : restore.actions) {
    std::string what = action.from + (action.to.empty() ? "" : " -> " + action.to);
    if (!action.ok) what += ": " + action.message;
    table.Add({action.ok ? "done" : "FAILED", action.what, what}, action.ok ? Tone::good : Tone::bad, 0);
  }
  table.Write(out, paint);
  if (!restore.ok) out << "  " << paint("the restore stopped at the step that failed", Tone::bad) << "\n";
}

}  // namespace

void WriteProblems(const std::vector<ScriptProblem>& problems, std::ostream& out) {
  for (const ScriptProblem& problem : problems) {
    out << problem.file;
    if (problem.line > 0) out << ":" << problem.line;
    out << ": " << problem.description << "\n";
  }
}

void WriteTextReport(const CheckReport& report, bool colour, std::ostream& out) {
  const Painter paint(colour);
  out << "Script  " << report.scriptPath << ": "
      << (report.valid ? paint("valid", Tone::good) : paint("not valid", Tone::bad)) << "\n";
  if (!report.valid) return;
  out << "Game    " << report.gameDirectory << "\n";
  out << "Mod     " << report.modDirectory << "\n";
  out << "Mode    " << report.mode << "\n";
  for (const StepNote& note : report.directoryNotes)
    out << "  " << paint("note: " + DescribeFinding(note), Tone::warn) << "\n";
  WriteModes(report, paint, out);
  WriteSteps(report, paint, out);
  WriteLeftovers(report, paint, out);
  WriteRestore(report.restore, paint, out);
  if (!report.messages.empty()) {
    out << "\nMessages the launcher would show\n";
    for (const std::string& message : report.messages) out << "  " << paint(message, Tone::warn) << "\n";
  }
  out << "\n"
      << (report.Ok() ? paint("Ready: every step would succeed and the game can be started", Tone::good)
          : report.sessionRunning
              ? paint("Not ready: a session of this game is running; check again once it has ended", Tone::bad)
              : paint("Not ready: the launcher would not run this session as it stands", Tone::bad))
      << "\n";
}
