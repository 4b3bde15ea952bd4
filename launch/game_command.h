#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"

// Splits the player's game options into arguments by shell-like quoting,
// without running a shell: blanks (space, tab, line feed, carriage return)
// separate; single quotes keep everything; double quotes keep everything but
// \" \\ \$ \`; outside quotes a backslash keeps the next character, a line
// break included; an unclosed quote runs to the end. No variable, glob or
// tilde expansion. The README states the same rule for players.
std::vector<std::string> SplitGameOptions(const std::string& options);

// The game's command line: the executable's full path, in double quotes when
// it contains a space, then, when options were given (even empty ones), one
// space and the options exactly as the player wrote them. Messages show it,
// and platforms that start a program from one string take it.
std::string FormatCommandLine(const std::string& executable, const std::optional<std::string>& options);

// The game's executable with the player's options in both forms platforms
// take: split into arguments, and as the one command line.
ProcessCommand ComposeGameCommand(const std::string& executable, const std::optional<std::string>& options);
