#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_identity.h"
#include "script/disk_names.h"
#include "staging/file_pair.h"
#include "staging/planning_looks.h"

// One step of a session, worked out before the first step is taken.
struct SessionStep {
  FilePair named;   // as the script's paths resolve: what the player is told
  FilePair onDisk;  // what the step's file operations use: the names the disk has
  // The error the letter-case layer gives for this step without touching
  // anything (several names match its destination in other letter case);
  // 0 for a step that is tried.
  int refusal = 0;
  // A move whose file goes to another file system: a copy, then a removal.
  bool acrossFileSystems = false;
  // A move's file as it stood at `onDisk.source` before the session, where
  // it stood there (nothing of an earlier step's); kind none when nothing did.
  std::optional<FileIdentity> sourceBefore;

  // A step whose paths are used as given.
  static SessionStep Of(const FilePair& pair) { return {pair, pair, 0, false, std::nullopt}; }
};

// What stood at one path before the session began.
struct PathBefore {
  std::string path;
  FileIdentity identity;
};

// Every step of a session, in apply order within each list, and what stood
// before the session where its steps meet it: what a record of the session
// holds, and all the launcher's staging and roll-back take. A step's
// destination holds nothing when the step comes, unless `before` says what
// stood there; `before` also holds what a move takes from where no path of
// the plan names it (below a directory an earlier step moved).
struct SessionPlan {
  std::vector<SessionStep> moves;
  std::vector<SessionStep> copies;
  std::vector<PathBefore> before;
};

// Works out the session of the plan's `moves` and `copies`: the names each
// step's operations use, found as the launcher's letter-case layer finds
// them (CaseInsensitiveFileOps) over the disk as the steps before it leave
// it, whether each move crosses file systems, and what stood at each path
// before the session. Touches nothing on disk; `names` follows the steps as
// if each succeeded, so that what the game is started from is found once
// they have been taken. A step the letter-case layer refuses is the last.
// Each step counts as a look in `looks`, where given; once it says to stop,
// the plan ends there, unfinished.
SessionPlan PlanSession(FileList moves, FileList copies, DiskNameCache& names, PlanningLooks* looks = nullptr);

// The steps of `moves` and `copies` with their paths used as given, for a
// caller that has the disk's names already, and nothing looked up.
SessionPlan StepsAsGiven(const FileList& moves, const FileList& copies);
