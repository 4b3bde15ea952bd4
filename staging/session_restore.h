#pragma once

#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "staging/session_model.h"
#include "staging/session_record.h"
#include "staging/staging_steps.h"
#include "staging/staging_watch.h"

// A path where the disk differs from what a moment of a session leaves.
struct Misplaced {
  std::string path;
  Occupant expected;   // what the session leaves there
  FileIdentity found;  // what stands there now
};

// Where a recorded session stands on the disk now.
struct SessionStanding {
  enum class State {
    untouched,     // no step of it is in place: there is nothing to put back
    inPlace,       // the disk is as one moment of the session leaves it
    unrecognised,  // the disk is as no moment of the session leaves it: nothing is touched
  };
  State state = State::untouched;
  // For `inPlace`: the steps to undo, a move across file systems cut short
  // among them.
  StagingProgress inPlace;
  bool inTheUndo = false;  // the moment is one of the session's own undo
  // For `unrecognised`: where the disk differs from the moment nearest to it.
  std::vector<Misplaced> misplaced;
};

// Where the session of `record` stands: the moment of it, while applying or
// undoing, whose files are where the disk has them, each file told by its
// identity (across file systems, a copy of it). A copy step's file is the
// session's whatever its bytes are now, or gone (the game deleted it). Of
// several moments that leave the same, the earliest. Reads the disk only.
SessionStanding JudgeSession(const SessionRecord& record);

// The temporary files that copies of the session, cut short, left in the
// directories its steps write to: their names carry the launcher's process
// id, so they are never anybody else's.
std::vector<std::string> SessionTemporaries(const SessionRecord& record);

// Puts back what `standing` (inPlace) found in place with the launcher's own
// undo, from that moment on, newest first, never replacing a file, stopping
// at the first step that fails, which is reported. True when all is back.
bool UndoSession(const SessionRecord& record, const SessionStanding& standing, FileOps& files, StagingWatch* watch);
