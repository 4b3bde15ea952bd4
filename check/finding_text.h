#pragma once

#include <string>

#include "check/check_report.h"

// A finding in plain words, for people.
std::string DescribeFinding(const StepNote& note);
// "move 2", "copy 1": the step as the script's own list numbers it, from 1.
std::string DescribeStep(StepMethod method, int index);

// A kind of finding in words, without what one occurrence adds:
// "destination collides with an earlier step".
std::string FindingTitle(StepFinding finding);
std::string WarningTitle(ScriptWarningKind kind);
// `valid`: the script validates once the parser has repaired it, so the
// launcher runs it.
std::string ProblemTitle(ProblemKind kind, bool valid);

// A warning in plain words, for people; it does not name where it is.
std::string DescribeWarning(const ScriptWarning& warning);

// `text` with its line breaks and tabs shown as <LF>, <CR> and <TAB>, so that
// it keeps to one line of a report.
std::string OnOneLine(const std::string& text);

// A text as the launcher takes it, on one line, in single quotes.
std::string ShownText(const std::string& text);

// Whether a mode's program can be started, in words: "can be started",
// "cannot be started: <why>", "cannot be executed" or "missing".
std::string ModeState(const ModeReport& mode);

// A recorded session in a line: where it stands, or what became of it.
std::string DescribeSession(const SessionReport& session);

// When a session started, for people: "2026-12-17 23:15:00 UTC".
std::string ShownTime(const std::string& started);

// A path where the disk differs from what the session leaves, in words.
std::string DescribeMisplaced(const Misplaced& misplaced);
