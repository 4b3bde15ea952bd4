/*
 * Splits the command line at the launcher's "--", keeps what follows for PlayerCommand and hands
 * the rest to wxEntry as wide strings. The split comes first, so the application finds
 * PlayerCommand filled in from its start.
 */
#include "app/arguments.h"

#include <wx/init.h>
#include <wx/strconv.h>

#include <vector>

#include "app/command_line.h"
#include "platform/process_arguments.h"
#include "platform/process_setup.h"

namespace {

const wxMBConv& ByteKeepingUtf8() {
  static const wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
  return conversion;
}

CommandAfterOptions g_playerCommand;

}  // namespace

int RunLauncherProcess(int argc, char** argv) {
  const ProcessSetUp setUp;
  std::vector<std::string> arguments = ProcessArguments(argc, argv);
  const size_t optionsEnd = LauncherOptionsEnd(arguments);
  if (optionsEnd < arguments.size()) {
    g_playerCommand.separatorGiven = true;
    if (optionsEnd + 1 < arguments.size()) g_playerCommand.command = CommandAfterSeparator(arguments, optionsEnd);
    // Cut only after the player's command has been taken out of the same list.
    arguments.resize(optionsEnd);
  }
  std::vector<wxWCharBuffer> converted;
  std::vector<wxChar*> wideArgv;
  for (const std::string& argument : arguments) {
    // Growing the vector leaves earlier pointers good: the buffers share their counted text when
    // copied.
    converted.push_back(ByteKeepingUtf8().cMB2WC(argument.c_str()));
    wideArgv.push_back(converted.back().data());
  }
  int count = static_cast<int>(converted.size());
  wideArgv.push_back(nullptr);
  return wxEntry(count, wideArgv.data());
}

const CommandAfterOptions& PlayerCommand() { return g_playerCommand; }

std::string ArgumentBytes(const wxString& value) {
  wxCharBuffer bytes = value.mb_str(ByteKeepingUtf8());
  return std::string(bytes.data(), bytes.length());
}
