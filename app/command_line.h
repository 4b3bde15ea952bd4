#pragma once

#include <wx/cmdline.h>

#include <optional>
#include <string>

// The launcher's options: -h, -f <script>, -m <mode>, -p <game options>.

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
