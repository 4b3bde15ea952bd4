#pragma once

#include <wx/string.h>

#include <string>

// The command line reaches the toolkit's parser as wide strings. Arguments
// that are not valid UTF-8 (a file name in a legacy encoding, say) must
// neither be dropped nor altered, so they are converted with a mapping that
// keeps every byte and is undone exactly by ArgumentBytes.

// Runs the launcher's application on the process's own arguments (argv on
// Linux, the wide command line on Windows), the process set up for it first.
int RunLauncherProcess(int argc, char** argv);

// The bytes the player wrote for an argument value.
std::string ArgumentBytes(const wxString& value);
