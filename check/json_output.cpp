#include "check/json_output.h"

#include <cstdio>

#include "check/finding_text.h"
#include "check/report_summary.h"
#include "report/report_error.h"

namespace {

void AppendEscaped(unsigned char c, std::string& quoted) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
  quoted += escaped;
}

// Paths are bytes; a byte that is not part of UTF-8 still gives a valid
// document, escaped as the code point of the same value.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    const size_t length = Utf8SequenceLength(text, at);
    if (length == 0 || c < 0x20 || c == 0x7f) {
      AppendEscaped(c, quoted);
      ++at;
      continue;
    }
    if (c == '"' || c == '\\') quoted += '\\';
    quoted.append(text, at, length);
    at += length;
  }
  return quoted + "\"";
}

const char* Bool(bool value) { return value ? "true" : "false"; }

const char* MethodName(StepMethod method) { return method == StepMethod::move ? "move" : "copy"; }

const char* StateName(const SessionReport& session) {
  if (!session.readable) return "unreadable";
  if (session.running) return "running";
  if (!session.judged) return "not-judged";
  switch (session.standing.state) {
    case SessionStanding::State::untouched:
      return "untouched";
    case SessionStanding::State::inPlace:
      return "in-place";
    case SessionStanding::State::unrecognised:
      return "unrecognised";
  }
  return "";
}

template <typename Item, typename Write>
void Array(std::ostream& out, const std::vector<Item>& items, Write write) {
  out << "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out << ",";
    write(items[i]);
  }
  out << "]";
}

void Texts(const std::vector<PathText>& texts, std::ostream& out) {
  Array(out, texts, [&out](const PathText& text) {
    out << "{\"where\":" << Quoted(text.where) << ",\"line\":" << text.line << ",\"text\":" << Quoted(text.text) << "}";
  });
}

void Problems(const CheckReport& report, std::ostream& out) {
  Array(out, report.problems, [&out, &report](const ScriptProblem& problem) {
    out << "{\"file\":" << Quoted(problem.file) << ",\"line\":" << problem.line << ",\"kind\":\""
        << ProblemKindName(problem.kind) << "\",\"description\":" << Quoted(problem.description) << ",\"texts\":";
    Texts(problem.kind == ProblemKind::syntax ? report.TextsOnLine(problem.line) : std::vector<PathText>{}, out);
    out << "}";
  });
}

void Warnings(const CheckReport& report, std::ostream& out) {
  Array(out, report.warnings, [&out](const ScriptWarning& warning) {
    out << "{\"kind\":\"" << WarningName(warning.kind) << "\",\"where\":" << Quoted(warning.path.where)
        << ",\"line\":" << warning.path.line << ",\"text\":" << Quoted(warning.path.text)
        << ",\"detail\":" << Quoted(warning.detail) << ",\"description\":" << Quoted(DescribeWarning(warning)) << "}";
  });
}

void Summary(const ReportSummary& summary, std::ostream& out) {
  out << "{\"verdict\":" << Quoted(summary.verdict) << ",\"reasons\":";
  Array(out, summary.reasons, [&out](const std::string& reason) { out << Quoted(reason); });
  out << ",\"counts\":";
  Array(out, summary.counts, [&out](const FindingCount& count) {
    out << "{\"kind\":\"" << count.kind << "\",\"count\":" << count.count << ",\"blocks\":" << Bool(count.blocks)
        << "}";
  });
  out << ",\"todo\":";
  Array(out, summary.todo, [&out](const ToDo& todo) {
    out << "{\"text\":" << Quoted(todo.text) << ",\"command\":" << Quoted(todo.command) << "}";
  });
  out << "}";
}

void Note(const StepNote& note, std::ostream& out) {
  out << "{\"kind\":\"" << FindingName(note.finding) << "\",\"blocks\":" << Bool(Blocks(note.finding))
      << ",\"detail\":" << Quoted(note.detail) << ",\"text\":" << Quoted(DescribeFinding(note)) << "}";
}

void Modes(const CheckReport& report, std::ostream& out) {
  Array(out, report.modes, [&out](const ModeReport& mode) {
    out << "{\"name\":" << Quoted(mode.name) << ",\"text\":" << Quoted(mode.text) << ",\"path\":" << Quoted(mode.path)
        << ",\"exists\":" << Bool(mode.exists) << ",\"executable\":" << Bool(mode.executable)
        << ",\"note\":" << Quoted(mode.note) << ",\"selected\":" << Bool(mode.selected) << "}";
  });
}

void Steps(const CheckReport& report, std::ostream& out) {
  int order = 0;
  Array(out, report.steps, [&out, &order](const StepReport& step) {
    out << "{\"order\":" << ++order << ",\"method\":\"" << MethodName(step.method) << "\",\"index\":" << step.index
        << ",\"source\":" << Quoted(step.pair.source) << ",\"destination\":" << Quoted(step.pair.destination)
        << ",\"wouldSucceed\":" << Bool(step.WouldSucceed()) << ",\"findings\":";
    Array(out, step.notes, [&out](const StepNote& note) { Note(note, out); });
    out << "}";
  });
}

void Sessions(const CheckReport& report, std::ostream& out) {
  Array(out, report.sessions, [&out](const SessionReport& session) {
    const SessionStanding& standing = session.standing;
    out << "{\"record\":" << Quoted(session.record) << ",\"state\":\"" << StateName(session)
        << "\",\"problem\":" << Quoted(session.problem) << ",\"script\":" << Quoted(session.script)
        << ",\"mode\":" << Quoted(session.mode) << ",\"started\":" << Quoted(session.started)
        << ",\"moves\":" << session.moves << ",\"copies\":" << session.copies
        << ",\"movesInPlace\":" << standing.inPlace.moves << ",\"copiesInPlace\":" << standing.inPlace.copies
        << ",\"cutShortMove\":" << standing.inPlace.cutShortMove << ",\"inTheUndo\":" << Bool(standing.inTheUndo)
        << ",\"undoStopped\":" << Bool(session.undoStopped) << ",\"misplaced\":";
    Array(out, standing.misplaced, [&out](const Misplaced& place) {
      out << "{\"path\":" << Quoted(place.path) << ",\"text\":" << Quoted(DescribeMisplaced(place)) << "}";
    });
    out << ",\"restored\":" << Bool(session.restored) << ",\"forgotten\":" << Bool(session.forgotten) << "}";
  });
}

void Restore(const RestoreReport& restore, std::ostream& out) {
  // No verdict on a restore that was not tried.
  out << "{\"attempted\":" << Bool(restore.attempted) << ",\"ok\":" << (restore.attempted ? Bool(restore.ok) : "null")
      << ",\"actions\":";
  Array(out, restore.actions, [&out](const RestoreAction& action) {
    out << "{\"action\":" << Quoted(action.what) << ",\"from\":" << Quoted(action.from)
        << ",\"to\":" << Quoted(action.to) << ",\"ok\":" << Bool(action.ok) << ",\"message\":" << Quoted(action.message)
        << "}";
  });
  out << "}";
}

}  // namespace

void WriteJsonReport(const CheckReport& report, std::ostream& out) {
  out << "{\"script\":" << Quoted(report.scriptPath) << ",\"valid\":" << Bool(report.valid) << ",\"problems\":";
  Problems(report, out);
  out << ",\"ok\":" << Bool(report.Ok()) << ",\"summary\":";
  Summary(Summarise(report), out);
  if (report.valid) {
    out << ",\"warnings\":";
    Warnings(report, out);
    out << ",\"gameDirectory\":" << Quoted(report.gameDirectory) << ",\"modDirectory\":" << Quoted(report.modDirectory)
        << ",\"directoryFindings\":";
    Array(out, report.directoryNotes, [&out](const StepNote& note) { Note(note, out); });
    out << ",\"mode\":" << Quoted(report.mode) << ",\"modeDefined\":" << Bool(report.modeDefined) << ",\"modes\":";
    Modes(report, out);
    out << ",\"steps\":";
    Steps(report, out);
    out << ",\"sessionRunning\":" << Bool(report.sessionRunning)
        << ",\"stateDirectory\":" << Quoted(report.stateDirectory)
        << ",\"stateProblem\":" << Quoted(report.stateProblem) << ",\"sessions\":";
    Sessions(report, out);
    out << ",\"restore\":";
    Restore(report.restore, out);
  }
  out << ",\"messages\":";
  Array(out, report.messages, [&out](const std::string& message) { out << Quoted(message); });
  out << "}\n";
}
