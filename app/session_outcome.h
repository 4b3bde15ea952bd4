#pragma once

#include <string>

#include "staging/staging_steps.h"

// How a session that has begun staging ended.
struct SessionEnd {
  bool gameRan = false;                       // the game was started
  bool cancelled = false;                     // the player stopped applying (Cancel, Ctrl-C, SIGTERM)
  StagingProgress left;                       // the steps still in place after the undo
  std::string checkProgram = "vantor-check";  // the word that runs it (CheckProgramWord)
  std::string scriptPath;                     // as the player named it
  std::string startDirectory;                 // the launcher's current directory; empty when unknown
};

// What the player is told of the game's files once a session is over, below
// the messages of what went wrong, or alone after a cancelled session: that
// they are as before (with or without a game run, or cancelled), or that the
// undo stopped with so many steps in place, and how to put them back.
std::string SessionOutcomeText(const SessionEnd& end);
