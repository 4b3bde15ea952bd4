#pragma once

#include <string>
#include <vector>

#include "script/script_problems.h"
#include "staging/file_pair.h"
#include "staging/session_restore.h"

// Everything vantor-check found out about one script and the disk, ready to
// be printed as text or JSON.

struct ModeReport {
  std::string name;
  std::string text;  // as written in the script
  std::string path;  // resolved inside the game directory
  bool exists = false;
  bool executable = false;  // a regular file this user may run, and the system can start
  std::string note;         // why the system cannot start it though it is there, in the launcher's words
  bool selected = false;
};

// What a staging step would meet if the launcher ran now: the launcher's own
// step, run over a simulation of the disk with the earlier steps applied.
enum class StepFinding {
  sourceMissing,
  destinationExists,
  destinationDirectoryMissing,
  destinationsCollide,  // an earlier step of this plan puts a file there
  fails,                // the launcher's step fails for another reason, which `detail` gives in its words
  acrossFileSystems,    // a move that becomes a copy and a delete
  letterCaseCorrected,  // a path found on disk in another letter case
  outsideGameAndMod,    // a path in neither the game nor the mod directory
};

// True for findings that make the step fail.
bool Blocks(StepFinding finding);
// The stable name used in JSON ("source-missing", ...).
const char* FindingName(StepFinding finding);

struct StepNote {
  StepFinding finding;
  std::string detail;  // the path as written, the colliding step, ...
};

struct StepReport {
  StepMethod method;
  int index = 0;  // within its own list (moves or copies), from 0
  FilePair pair;
  std::vector<StepNote> notes;
  bool WouldSucceed() const;
};

struct RestoreAction {
  std::string what;  // "remove" or "move back"
  std::string from;
  std::string to;  // empty for a removal
  bool ok = false;
  std::string message;  // why it failed
};

struct RestoreReport {
  bool attempted = false;
  bool ok = true;
  std::vector<RestoreAction> actions;
};

// One recorded session of the game that has not ended as it should: cut
// short, or stopped in its undo.
struct SessionReport {
  std::string record;    // the record's path
  bool running = false;  // a process of the session still runs: it has not ended at all
  bool readable = false;
  std::string problem;  // why the record cannot be read
  std::string script;   // from the record, as the player named it
  std::string mode;
  std::string started;
  size_t moves = 0;  // in its plan
  size_t copies = 0;
  bool undoStopped = false;  // its launcher's undo stopped at a failed step: it was not cut short
  // Only the newest session that does not run is judged against the disk:
  // an older one's files lie below it.
  bool judged = false;
  SessionStanding standing;  // once judged
  bool restored = false;     // --restore put it back, and its record is gone
  bool forgotten = false;    // --forget removed its record, touching no other file
};

// A path text as the launcher takes it from the script, and where it is
// written.
struct PathText {
  std::string where;  // "game directory", "mode \"edit\"", "move 1 source", ...
  int line = 0;       // the lines its element spans; 0 when unknown
  int lastLine = 0;
  std::string text;
};

// Something in a valid script that the launcher reads otherwise than its
// writer most likely meant. It does not stop a session.
enum class ScriptWarningKind {
  surroundingSpace,   // spaces or line breaks around a path text, which are part of the path
  commentInPath,      // a comment inside a path's element, of which the launcher takes the first piece only
  driveOnLinux,       // a drive, which Linux takes as an ordinary directory name
  undefinedVariable,  // a reference to an undefined environment variable, left in the path as written
  doctypeIgnored,     // a DOCTYPE, which takes no part in validation and whose entities are not expanded
};

struct ScriptWarning {
  ScriptWarningKind kind;
  PathText path;       // the path it is about; an empty `where` for the script as a whole
  std::string detail;  // the drive, the variable's name
};

// The stable names used in JSON ("surrounding-space", "not-well-formed", ...).
const char* WarningName(ScriptWarningKind kind);
const char* ProblemKindName(ProblemKind kind);

struct CheckReport {
  std::string scriptPath;
  bool valid = false;
  std::vector<ScriptProblem> problems;
  std::vector<std::string> messages;  // the launcher's own messages, as it would show them
  std::string gameDirectory;
  std::string modDirectory;
  std::vector<StepNote> directoryNotes;
  std::string mode;
  bool modeDefined = false;
  std::vector<ModeReport> modes;
  std::vector<StepReport> steps;  // apply order: every move, then every copy
  // A launcher, or the game of a session whose launcher was stopped, runs
  // now: what is in place is that session's own, and nothing is restored.
  bool sessionRunning = false;
  // Where the records of the sessions are kept, or why they cannot be read.
  std::string stateDirectory;
  std::string stateProblem;
  // The recorded sessions of this game that have not ended as they should,
  // newest first.
  std::vector<SessionReport> sessions;
  RestoreReport restore;
  std::vector<PathText> pathTexts;  // every path text of a valid script, in document order
  std::vector<ScriptWarning> warnings;

  // The syntax errors the parser repaired in a valid script: the launcher
  // runs the repaired tree without a word.
  int RepairedErrors() const;
  // The path texts whose elements span `line`.
  std::vector<PathText> TextsOnLine(int line) const;

  // Sessions not put back (neither restored nor forgotten): the launcher
  // starts no new one while there is any.
  size_t UnfinishedSessions() const;

  // The script is well-formed and valid, no session is running or left
  // unfinished, every step would succeed and the mode's executable can be
  // started.
  bool Ok() const;
};
