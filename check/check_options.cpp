#include "check/check_options.h"

namespace {

// The value of -f or -m: the rest of the argument after "=" or ":", or the
// next argument. False when there is none.
bool TakeValue(int argc, char** argv, int& at, std::string& value, std::string& error) {
  const std::string argument = argv[at];
  if (argument.size() > 2) {
    if (argument[2] != '=' && argument[2] != ':') {
      error = "Separator expected after the option '" + argument.substr(1, 1) + "'.";
      return false;
    }
    value = argument.substr(3);
    return true;
  }
  if (at + 1 >= argc) {
    error = "Option '" + argument.substr(1) + "' requires a value.";
    return false;
  }
  value = argv[++at];
  return true;
}

}  // namespace

std::string CheckUsage() {
  return std::string(
             "Usage: vantor-check [-f <script>] [-m <mode>] [--json] [--verbose] [--restore | --forget]\n"
             "  -f <script>  the launcher script (default: ") +
         kDefaultScriptPath + ")\n  -m <mode>    the mode to check (default: \"" + kDefaultModeName +
         "\")\n"
         "  --json       one JSON document on standard output instead of text\n"
         "  --verbose    after the summary, every mode and step, and each unfinished session\n"
         "  --restore    put back what an unfinished session of the game left in place\n"
         "  --forget     forget the game's unfinished sessions, touching no other file\n"
         "  -h, --help   show this text\n";
}

bool ParseCheckOptions(int argc, char** argv, CheckOptions& options, std::string& error) {
  for (int at = 1; at < argc; ++at) {
    const std::string argument = argv[at];
    if (argument == "--json")
      options.json = true;
    else if (argument == "--verbose")
      options.verbose = true;
    else if (argument == "--restore")
      options.restore = true;
    else if (argument == "--forget")
      options.forget = true;
    else if (argument == "-h" || argument == "--help")
      options.help = true;
    else if (argument.rfind("-f", 0) == 0) {
      if (!TakeValue(argc, argv, at, options.script, error)) return false;
    } else if (argument.rfind("-m", 0) == 0) {
      if (!TakeValue(argc, argv, at, options.mode, error)) return false;
    } else {
      error =
          (argument.size() > 1 && argument[0] == '-' ? "Unknown option '" : "Unexpected parameter '") + argument + "'";
      return false;
    }
  }
  if (options.restore && options.forget) {
    error = "--restore and --forget cannot be given together.";
    return false;
  }
  return true;
}
