#pragma once

#include <string>

#include "staging/session_plan.h"

// A session written down before its first step: what the player asked for,
// and the plan in full, with the names the steps use on disk and what stood
// at each path before. From it, a session cut short is put back exactly, or
// not at all. The text form is docs/session-record.md.
struct SessionRecord {
  std::string script;  // as the player named it
  std::string mode;
  std::string startDirectory;  // where the launcher ran: the script's relative paths start there
  std::string gameDirectory;
  std::string modDirectory;
  std::string started;     // when, in UTC: 20261217T231500.123Z
  long long launcher = 0;  // the launcher's process id, which the names of its temporary files carry
  // The steps' `named` paths are their `onDisk` ones: the record keeps those.
  SessionPlan plan;
  // The launcher's own undo stopped at a step that failed, rather than the
  // session being cut short: told by a line added after the record's end.
  bool undoStopped = false;
};

// The record as text, in the current version of the format.
std::string RecordText(const SessionRecord& record);

// The line a launcher adds to its record, after the end, when its undo stopped
// at a step that failed and left files in place.
extern const char kUndoStoppedLine[];

// Reads a record's text; false, with what is wrong in `error`, for a text
// that is not a whole record in a version of the format this program reads.
bool ReadRecordText(const std::string& text, SessionRecord& record, std::string& error);
