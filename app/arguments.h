#pragma once

#include <wx/string.h>

#include <optional>
#include <string>

#include "platform/process.h"

// The command line reaches the toolkit's parser as wide strings. Arguments
// that are not valid UTF-8 (a file name in a legacy encoding, say) must
// neither be dropped nor altered, so they are converted with a mapping that
// keeps every byte and is undone exactly by ArgumentBytes.

// Runs the launcher's application on the process's own arguments (argv on
// Linux, the wide command line on Windows), the process set up for it first.
// The toolkit's parser sees the launcher's own options only: what follows
// the "--" that ends them is the player's command (PlayerCommand).
int RunLauncherProcess(int argc, char** argv);

// What the player gave after the "--" that ends the launcher's options.
struct CommandAfterOptions {
  bool separatorGiven = false;            // there was such a "--"
  std::optional<ProcessCommand> command;  // what followed it, when anything did
};
const CommandAfterOptions& PlayerCommand();

// The bytes the player wrote for an argument value.
std::string ArgumentBytes(const wxString& value);
