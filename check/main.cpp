// vantor-check: reads a launcher script exactly as the launcher would and
// tells a mod maker or a player what a session would do, and undoes what a
// killed session left behind. A console program: it opens no window.
#include <wx/init.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "check/json_output.h"
#include "check/kept_until_exit.h"
#include "check/run_check.h"
#include "check/text_output.h"
#include "platform/process_arguments.h"
#include "platform/process_setup.h"
#include "platform/terminal.h"
#include "script/xml_library.h"

namespace {

constexpr int kUsageError = 2;

bool ColourWanted() { return StandardOutputIsTerminal() && std::getenv("NO_COLOR") == nullptr; }

}  // namespace

int main(int argc, char** argv) {
  // Shortcuts in path texts are read as the launcher reads them.
  const ProcessSetUp setUp;
  UseUtf8Output();
  // On Windows the arguments come from the wide command line, as the
  // launcher's do, so that every letter of a path survives.
  std::vector<std::string> arguments = ProcessArguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  CheckOptions options;
  std::string error;
  if (!ParseCheckOptions(static_cast<int>(arguments.size()), pointers.data(), options, error)) {
    std::cerr << "vantor-check: " << error << "\n" << CheckUsage();
    return kUsageError;
  }
  if (options.help) {
    std::cout << CheckUsage();
    return 0;
  }
  wxInitializer toolkit;  // strings and the log only; no display is needed
  if (!toolkit.IsOk()) return 1;
  CollectedLog log;
  InitXmlLibrary();
  const CheckReport& report = KeptUntilExit<CheckReport>(RunCheck(options, log));
  ShutdownXmlLibrary();

  WriteProblems(report.problems, std::cerr);
  if (options.json)
    WriteJsonReport(report, std::cout);
  else
    WriteTextReport(report, ColourWanted(), options.verbose ? TextDetail::everything : TextDetail::summary, std::cout);
  return report.Ok() ? 0 : 1;
}
