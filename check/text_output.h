#pragma once

#include <ostream>

#include "check/check_report.h"

// The report for a person at a terminal: aligned columns, and colour only
// when `colour` is set (the caller decides: a terminal, and NO_COLOR unset).
void WriteTextReport(const CheckReport& report, bool colour, std::ostream& out);

// Each problem as "<file>:<line>: <description>", one a line; a problem with
// no line as "<file>: <description>".
void WriteProblems(const std::vector<ScriptProblem>& problems, std::ostream& out);
