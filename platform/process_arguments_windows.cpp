#include <windows.h>

#include "platform/process_arguments.h"
#include "platform/wide_text_windows.h"

// The whole command line as the starting program wrote it, not main's argv:
// that went through the ANSI code page, and its splitting has a backslash
// rule that the launcher's own does not.
std::vector<std::string> ProcessArguments(int, char**) { return SplitCommandLine(Utf8FromWide(GetCommandLineW())); }

// The player's command goes on exactly as the starting program wrote it
// (Steam's %command%, say, with its own quoting): only the blanks before it
// are dropped.
ProcessCommand CommandAfterSeparator(const std::vector<std::string>& arguments, size_t separator) {
  const std::string line = Utf8FromWide(GetCommandLineW());
  std::vector<size_t> ends;
  SplitCommandLine(line, &ends);
  ProcessCommand command;
  command.executable = arguments[separator + 1];
  command.arguments.assign(arguments.begin() + static_cast<long>(separator) + 2, arguments.end());
  const size_t start = line.find_first_not_of(" \t", ends[separator]);
  command.commandLine = start == std::string::npos ? "" : line.substr(start);
  return command;
}
