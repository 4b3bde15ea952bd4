#pragma once

#include <ostream>

#include "check/check_report.h"
#include "check/text_table.h"

// The whole report after its summary, each part under its own heading:
// every mode, every step in apply order with its findings, each unfinished
// session with its record, every undo step of a restore,
// every problem with the path texts on its line, every warning and every
// message the launcher would show. Parts with nothing in them are left out.
void WriteDetails(const CheckReport& report, const Painter& paint, std::ostream& out);

// "copy 1 source, line 7": where a path text is written.
std::string DescribeWhere(const PathText& path);
