#pragma once

#include <string>
#include <vector>

#include "platform/process.h"

// The launcher's own arguments, the program first, each as the bytes the
// launcher keeps its texts in. On Linux they are argv, byte for byte. On
// Windows main's argv went through the ANSI code page, which loses every
// letter outside it, so they come from the process's wide command line
// instead, split by SplitCommandLine and given in UTF-8.
std::vector<std::string> ProcessArguments(int argc, char** argv);

// Splits a command line into arguments: spaces and tabs separate them, a
// double quote switches quoting on and off and is dropped, and a quoted
// nothing ("") is an empty argument. Inside quotes two double quotes in a
// row stand for one literal double quote, as the C runtime reads them
// ("-level ""Dark Forest""" is -level "Dark Forest"); outside quotes an even
// run of them is only empty quoted parts ("""" is an empty argument). A
// backslash is an ordinary character, before a quote too, so a folder path
// ending in \" keeps its backslash.
// Where each argument ends in `line` goes to `ends` when given.
std::vector<std::string> SplitCommandLine(const std::string& line, std::vector<size_t>* ends = nullptr);

// The command the player gave after the launcher's argument `separator`
// ("--"), which must have at least one argument after it, to be run instead
// of a mode's program: the argument after it names the program, the ones
// after that are its arguments, exactly as received. On Linux a program
// named without a "/" is looked up on PATH as a shell would (one found
// nowhere is not started), and the command line, for messages, is the
// arguments as shell words. On Windows the command line is the rest of the
// launcher's own after "--", verbatim, and the system finds its program as
// it does for any command line.
ProcessCommand CommandAfterSeparator(const std::vector<std::string>& arguments, size_t separator);
