#pragma once

#include <ostream>

#include "check/check_report.h"

// The whole report as one JSON document (UTF-8, one line, then a line break).
// Its fields are described in docs/script-format.md.
void WriteJsonReport(const CheckReport& report, std::ostream& out);
