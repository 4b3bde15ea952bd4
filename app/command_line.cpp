// The launcher's command line: the option table and what start-up makes of it.
#include <wx/msgout.h>

#include "app/arguments.h"
#include "app/vantor_app.h"
#include "script/launcher_script.h"
#include "script/script_paths.h"

namespace {

const char kDefaultScript[] = "default.xml";
const char kDefaultMode[] = "default";

}  // namespace

void VantorApp::OnInitCmdLine(wxCmdLineParser& parser) {
  static const wxCmdLineEntryDesc options[] = {
      {wxCMD_LINE_SWITCH, "h", nullptr, "Display this help message", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
      {wxCMD_LINE_OPTION, "f", nullptr, "Use XML script file", wxCMD_LINE_VAL_STRING, wxCMD_LINE_NEEDS_SEPARATOR},
      {wxCMD_LINE_OPTION, "m", nullptr, "Mode", wxCMD_LINE_VAL_STRING, wxCMD_LINE_NEEDS_SEPARATOR},
      {wxCMD_LINE_OPTION, "p", nullptr, "Options to pass to game", wxCMD_LINE_VAL_STRING, wxCMD_LINE_NEEDS_SEPARATOR},
      wxCMD_LINE_DESC_END};
  parser.SetLogo("Korvalis command line launcher");
  parser.DisableLongOptions();
  parser.SetSwitchChars("-");
  parser.SetDesc(options);
}

bool VantorApp::OnCmdLineParsed(wxCmdLineParser& parser) {
  if (!CheckWorkingDirectory()) return false;
  wxString value;
  const std::string scriptPath = parser.Found("f", &value) ? ArgumentBytes(value) : kDefaultScript;
  if (!LoadScript(scriptPath, m_document)) return false;
  BuildModeTable(m_document.get(), m_modes);
  m_mode = parser.Found("m", &value) ? ArgumentBytes(value) : kDefaultMode;
  if (!CheckMode(m_modes, m_mode, scriptPath)) return false;
  if (parser.Found("p", &value)) {
    m_gameOptions = ArgumentBytes(value);
    m_gameOptionsGiven = true;
  }
  return true;
}

// Without a display, help is ordinary output: it goes to standard output,
// while syntax errors and their usage stay on standard error.
bool VantorApp::OnCmdLineHelp(wxCmdLineParser& parser) {
  if (m_console) delete wxMessageOutput::Set(new wxMessageOutputStderr(stdout));
  return wxApp::OnCmdLineHelp(parser);
}
