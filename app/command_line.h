#pragma once

#include <wx/cmdline.h>

#include <optional>
#include <string>
#include <vector>

#include "app/arguments.h"

// The launcher's options: -h, -f <script>, -m <mode>, -p <game options>,
// and "--" before a command to run instead of the mode's program.

// What start-up takes from a parsed command line, with the defaults filled in.
struct StartupOptions {
  std::string scriptPath;                  // as the player wrote it; "default.xml" without -f
  std::string mode;                        // "default" without -m
  std::optional<std::string> gameOptions;  // present whenever -p was given, even empty
};

// Describes the options to the toolkit's parser: short options only, "-" as
// the one switch character, each value separated from its name.
void DescribeOptions(wxCmdLineParser& parser);

// The options the parser found, every value byte for byte as written.
StartupOptions ReadStartupOptions(const wxCmdLineParser& parser);

// Where the launcher's own options end in `arguments` (the program first):
// the index of the first "--" that is not an option's value (as in -p --),
// or the number of arguments when there is none.
size_t LauncherOptionsEnd(const std::vector<std::string>& arguments);

// Whether the player's command after "--" goes with the options parsed: it
// must be there, and -m and -p, which choose the mode's program and its
// options, must not. A conflict is told as the parser tells a wrong option,
// followed by the usage.
bool CheckPlayerCommand(wxCmdLineParser& parser, const CommandAfterOptions& after);
