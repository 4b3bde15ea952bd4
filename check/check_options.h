#pragma once

#include <string>

#include "script/launcher_script.h"
#include "script/mode_table.h"

struct CheckOptions {
  std::string script = kDefaultScriptPath;
  std::string mode = kDefaultModeName;
  bool json = false;
  bool verbose = false;
  bool restore = false;
  bool forget = false;
  bool help = false;
};

// The usage text, ending with a line break.
std::string CheckUsage();

// Reads `vantor-check [-f script] [-m mode] [--json] [--verbose] [--restore | --forget]`
// (and -h, --help). As with the launcher, a value follows its option as the next
// argument or after "=" or ":". False with `error` set when the command line
// is wrong.
bool ParseCheckOptions(int argc, char** argv, CheckOptions& options, std::string& error);
