#include <windows.h>

#include "platform/process_arguments.h"
#include "platform/wide_text_windows.h"

// The whole command line as the starting program wrote it, not main's argv:
// that went through the ANSI code page, and its splitting has a backslash
// rule that the launcher's own does not.
std::vector<std::string> ProcessArguments(int, char**) { return SplitCommandLine(Utf8FromWide(GetCommandLineW())); }
