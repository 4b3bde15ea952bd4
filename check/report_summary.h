#pragma once

#include <string>
#include <vector>

#include "check/check_report.h"

// What a report comes to, for a person who reads only its first lines and
// for a program that reads only one object: how many findings of each kind,
// the verdict with every reason for it, and what to do next.

// What a count is of, and which kind of it.
enum class CountOf { problems, stepFindings, warnings, messages };

struct FindingCount {
  CountOf of = CountOf::messages;
  ProblemKind problem = ProblemKind::structure;                   // for CountOf::problems
  StepFinding finding = StepFinding::fails;                       // for CountOf::stepFindings
  ScriptWarningKind warning = ScriptWarningKind::doctypeIgnored;  // for CountOf::warnings
  std::string kind;   // the stable name of a problem's, a step finding's or a warning's kind, or "launcher-message"
  std::string title;  // in words
  int count = 0;
  bool blocks = false;  // makes the verdict "Not ready"
};

// A next step for the person: what, in words, and the command that does it
// when there is one.
struct ToDo {
  std::string text;
  std::string command;
};

struct ReportSummary {
  std::vector<FindingCount>
      counts;  // only kinds found: the problems', the steps' (blocking ones first), the warnings', the messages
  std::vector<std::string> reasons;  // why the script is not ready, most pressing first; empty when it is
  std::string verdict;               // "Ready: ..." or "Not ready: " and the reasons
  std::vector<ToDo> todo;
};

ReportSummary Summarise(const CheckReport& report);
