/*
 * Tells the wx parser the launcher's options, reads the values back with defaults filled in, and
 * checks them against a command after "--". LauncherOptionsEnd works on the raw arguments, before
 * the parser sees them, so it keeps its own list of options that take a value. An option with a
 * value added to DescribeOptions must be added there too, or a "--" given as its value would end
 * the options.
 */
#include "app/command_line.h"

#include <wx/msgout.h>

#include "app/arguments.h"
#include "report/translation.h"
#include "script/launcher_script.h"
#include "script/mode_table.h"

namespace {

const char kHelpOption[] = "h";
const char kScriptOption[] = "f";
const char kModeOption[] = "m";
const char kGameOptionsOption[] = "p";

}  // namespace

void DescribeOptions(wxCmdLineParser& parser) {
  static const wxCmdLineEntryDesc options[] = {
      {wxCMD_LINE_SWITCH, kHelpOption, nullptr, ForTranslation("Display this help message"), wxCMD_LINE_VAL_NONE,
       wxCMD_LINE_OPTION_HELP},
      {wxCMD_LINE_OPTION, kScriptOption, nullptr, ForTranslation("Use XML script file"), wxCMD_LINE_VAL_STRING,
       wxCMD_LINE_NEEDS_SEPARATOR},
      {wxCMD_LINE_OPTION, kModeOption, nullptr, ForTranslation("Mode"), wxCMD_LINE_VAL_STRING,
       wxCMD_LINE_NEEDS_SEPARATOR},
      {wxCMD_LINE_OPTION, kGameOptionsOption, nullptr, ForTranslation("Options to pass to game"), wxCMD_LINE_VAL_STRING,
       wxCMD_LINE_NEEDS_SEPARATOR},
      wxCMD_LINE_DESC_END};
  parser.SetLogo(wxString::FromUTF8(Translated("Korvalis command line launcher")));
  parser.DisableLongOptions();
  parser.SetSwitchChars("-");
  parser.SetDesc(options);
  parser.AddUsageText(wxString::FromUTF8(Translated("  -- <command>\tRun the command instead of the mode's program")));
}

StartupOptions ReadStartupOptions(const wxCmdLineParser& parser) {
  StartupOptions options;
  wxString value;
  // Only an absent option gets the default; a value found empty stays empty.
  options.scriptPath = parser.Found(kScriptOption, &value) ? ArgumentBytes(value) : kDefaultScriptPath;
  options.mode = parser.Found(kModeOption, &value) ? ArgumentBytes(value) : kDefaultModeName;
  if (parser.Found(kGameOptionsOption, &value)) options.gameOptions = ArgumentBytes(value);
  return options;
}

size_t LauncherOptionsEnd(const std::vector<std::string>& arguments) {
  // Starts past the program's name. With "vantor -p -- -- game", -p at 1 skips the "--" at 2 and
  // the one at 3 is returned; a trailing -f only moves i past the end, and the size is returned.
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") return i;
    // The next argument is this option's value, whatever it is.
    if (argument == std::string("-") + kScriptOption || argument == std::string("-") + kModeOption ||
        argument == std::string("-") + kGameOptionsOption)
      ++i;
  }
  return arguments.size();
}

bool CheckPlayerCommand(wxCmdLineParser& parser, const CommandAfterOptions& after) {
  if (!after.separatorGiven) return true;
  std::string problem;
  // One problem is told at a time: a missing command first, then -m, then -p.
  if (!after.command)
    problem = Translated("A command to run must follow '--'.");
  else if (parser.Found(kModeOption))
    problem =
        Translated("Option 'm' cannot be used with '--': the command after '--' runs instead of a mode's program.");
  else if (parser.Found(kGameOptionsOption))
    problem = Translated("Option 'p' cannot be used with '--': give the game's options to the command after '--'.");
  if (problem.empty()) return true;
  wxMessageOutput::Get()->Printf("%s\n", wxString::FromUTF8(problem));
  parser.Usage();
  return false;
}
