#include "report/restore_command.h"

#include <cctype>

namespace {

bool PlainForShell(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::string("._-+/\\:,=@").find(c) == std::string::npos)
      return false;
  return true;
}

}  // namespace

std::string ShellWord(const std::string& text) {
  if (PlainForShell(text)) return text;
#ifdef _WIN32
  // The launcher's and the check's own command-line rule: quotes group and
  // are dropped; Windows file names hold no double quote.
  return "\"" + text + "\"";
#else
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
#endif
}

std::string RestoreCommand(const std::string& checkProgram, const std::string& scriptPath) {
  return checkProgram + " -f " + ShellWord(scriptPath) + " --restore";
}

std::string ForgetCommand(const std::string& checkProgram, const std::string& scriptPath) {
  return checkProgram + " -f " + ShellWord(scriptPath) + " --forget";
}
