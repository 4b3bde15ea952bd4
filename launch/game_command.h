#pragma once

#include <string>
#include <vector>

// Splits the player's game options into arguments by shell-like quoting,
// without running a shell: blanks (space, tab, line feed, carriage return)
// separate; single quotes keep everything; double quotes keep everything but
// \" \\ \$ \`; outside quotes a backslash keeps the next character, a line
// break included; an unclosed quote runs to the end. No variable, glob or
// tilde expansion. The README states the same rule for players.
std::vector<std::string> SplitGameOptions(const std::string& options);

// The game's command line as messages show it: the executable's full path, in
// double quotes when it contains a space, then, when options were given, one
// space and the options exactly as the player wrote them.
std::string FormatCommandLine(const std::string& executable, bool optionsGiven, const std::string& options);
