#pragma once

#include <string>
#include <vector>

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
std::vector<std::string> SplitCommandLine(const std::string& line);
