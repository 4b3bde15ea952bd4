#pragma once

#include <string>

// The command that puts back what a stopped undo or a killed session left,
// for the script `scriptPath`, quoted for the player's shell: `checkProgram`
// (the word that runs vantor-check, CheckProgramWord) with -f and --restore.
std::string RestoreCommand(const std::string& checkProgram, const std::string& scriptPath);

// The command that forgets the unfinished sessions of the script's game
// without touching any other file: vantor-check with -f and --forget.
std::string ForgetCommand(const std::string& checkProgram, const std::string& scriptPath);

// A word of the player's shell that stands for `text` exactly: as it is
// where nothing in it needs quoting, else quoted (single quotes on Linux,
// double quotes on Windows, whose file names hold none).
std::string ShellWord(const std::string& text);
