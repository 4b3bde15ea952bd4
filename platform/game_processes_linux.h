#pragma once

#include <vector>

#include "platform/process.h"

// The game's processes on Linux. The launcher makes itself the subreaper of
// what it starts, so that a program the game leaves behind, when its parent
// ends, becomes the launcher's own child instead of init's: every program
// of the game is then one of the launcher's descendants, however it was
// started (in the background, in a session or process group of its own).

// Makes the launcher the subreaper of its descendants.
void AdoptOrphanedDescendants();

// The launcher's descendants that still run (not the ones that have ended
// and wait to be reaped), oldest first.
std::vector<RunningProgram> DescendantsRunning();

// Sends `signalNumber` to every descendant that runs; with `outsideOwnGroup`
// only to those outside the launcher's process group.
void SignalDescendants(int signalNumber, bool outsideOwnGroup);

// Reaps every child that has ended. Gives false once the launcher has no
// child left at all.
bool ReapEndedChildren();
