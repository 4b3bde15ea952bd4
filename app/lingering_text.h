#pragma once

#include <string>
#include <vector>

#include "platform/process.h"

// What the launcher says while programs the game started outlive the game,
// in the window and on the terminal.

// "The game's program has ended, but programs it started are still running"
// (the real game, when that program only started it, or a crash reporter).
std::string LingeringHeading();

// One line per program, "crash_handler (process 4242)", the first few only,
// then "and 3 more".
std::vector<std::string> LingeringList(const std::vector<RunningProgram>& programs);

// What happens, and what the button does.
std::string LingeringExplanation();

// The button's label: "Put the files back now".
std::string PutBackNowLabel();

// The same on one terminal line of at most `columns` - 1 characters, the
// programs named while there is room: "vantor: the game left 2 programs
// running (crash_handler 4242, ...): its files go back when they end, or now
// with Ctrl-C", with fewer words where the names need the room.
std::string LingeringLineText(const std::string& appName, const std::vector<RunningProgram>& programs, size_t columns);
