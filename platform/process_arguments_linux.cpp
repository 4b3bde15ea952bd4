#include <unistd.h>

#include "platform/environment.h"
#include "platform/process_arguments.h"
#include "report/restore_command.h"

namespace {

// Where a shell would find the program `name`: the first executable file of
// that name in a directory of PATH (an empty entry is the current directory),
// or "" when there is none.
std::string OnSearchPath(const std::string& name) {
  std::string path;
  if (!EnvironmentValue("PATH", path)) path = "/usr/local/bin:/usr/bin:/bin";
  for (size_t start = 0;;) {
    const size_t end = path.find(':', start);
    const std::string directory = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

}  // namespace

std::vector<std::string> ProcessArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

ProcessCommand CommandAfterSeparator(const std::vector<std::string>& arguments, size_t separator) {
  ProcessCommand command;
  const std::string& program = arguments[separator + 1];
  command.executable = program.find('/') == std::string::npos ? OnSearchPath(program) : program;
  command.arguments.assign(arguments.begin() + static_cast<long>(separator) + 2, arguments.end());
  for (size_t i = separator + 1; i < arguments.size(); ++i)
    command.commandLine += (command.commandLine.empty() ? "" : " ") + ShellWord(arguments[i]);
  return command;
}
