#include "app/command_line.h"

#include "app/arguments.h"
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
      {wxCMD_LINE_SWITCH, kHelpOption, nullptr, "Display this help message", wxCMD_LINE_VAL_NONE,
       wxCMD_LINE_OPTION_HELP},
      {wxCMD_LINE_OPTION, kScriptOption, nullptr, "Use XML script file", wxCMD_LINE_VAL_STRING,
       wxCMD_LINE_NEEDS_SEPARATOR},
      {wxCMD_LINE_OPTION, kModeOption, nullptr, "Mode", wxCMD_LINE_VAL_STRING, wxCMD_LINE_NEEDS_SEPARATOR},
      {wxCMD_LINE_OPTION, kGameOptionsOption, nullptr, "Options to pass to game", wxCMD_LINE_VAL_STRING,
       wxCMD_LINE_NEEDS_SEPARATOR},
      wxCMD_LINE_DESC_END};
  parser.SetLogo("Korvalis command line launcher");
  parser.DisableLongOptions();
  parser.SetSwitchChars("-");
  parser.SetDesc(options);
}

StartupOptions ReadStartupOptions(const wxCmdLineParser& parser) {
  StartupOptions options;
  wxString value;
  options.scriptPath = parser.Found(kScriptOption, &value) ? ArgumentBytes(value) : kDefaultScriptPath;
  options.mode = parser.Found(kModeOption, &value) ? ArgumentBytes(value) : kDefaultModeName;
  if (parser.Found(kGameOptionsOption, &value)) options.gameOptions = ArgumentBytes(value);
  return options;
}
