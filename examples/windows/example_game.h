// What the example's two Windows programs share: where they live, what they
// print and how a player gets to read it.
#pragma once

#include <string>

// The directory holding the running program, with a trailing backslash: the
// game reads its files from there, whatever directory it was started in.
std::wstring ProgramDirectory();

// The file's first line as UTF-8, or "(none)" when it cannot be read.
std::string FirstLine(const std::wstring& path);

// "  [<who>] started with N option(s): [a] [b]" and a line break.
std::string OptionsLine(const char* who, int argc, wchar_t** argv);

// Prints the report, and appends it to the file that the environment variable
// EXAMPLE_GAME_OUTPUT names, if any: a game started by vantor.exe gets a
// console of its own, which under Wine is not the terminal the example runs
// in, so the scripts that play the example read the report from there.
void Show(const std::string& report);

// When the program has a console window to itself (started from a shortcut or
// Explorer, the console closes with it), waits for Enter so that the player
// can read what it printed. Started from a command prompt or with its output
// redirected, it ends at once.
void WaitForPlayerIfAlone();
