#pragma once

#include <ostream>

#include "check/check_report.h"

// How much of the report is written.
enum class TextDetail {
  summary,    // the summary alone: a few lines, whatever the size of the mod
  everything  // the summary, then every mode, step, unfinished session, problem, warning and message
};

// The report for a person at a terminal: first a summary (the script, the
// directories, the mode, the counts of each kind of finding with a few
// examples, the unfinished sessions, the verdict with its reasons and what to do), then,
// with TextDetail::everything, the whole of it in aligned columns and the
// verdict once more. Colour only when `colour` is set (the caller decides: a
// terminal, and NO_COLOR unset).
void WriteTextReport(const CheckReport& report, bool colour, TextDetail detail, std::ostream& out);

// Each problem as "<file>:<line>: <description>", one a line; a problem with
// no line as "<file>: <description>".
void WriteProblems(const std::vector<ScriptProblem>& problems, std::ostream& out);
