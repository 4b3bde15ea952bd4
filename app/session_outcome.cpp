#include "app/session_outcome.h"

#include <cctype>
#include <string>

namespace {

#ifdef _WIN32
const char kCheckProgram[] = "vantor-check.exe";
#else
const char kCheckProgram[] = "vantor-check";
#endif

std::string Counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

bool PlainForShell(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::string("._-+/\\:,=@").find(c) == std::string::npos)
      return false;
  return true;
}

// A shell word that stands for `text` exactly.
std::string Quoted(const std::string& text) {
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

std::string StepsInPlace(const StagingProgress& left) {
  if (left.moves == 0) return Counted(left.copies, "copied file", "copied files");
  if (left.copies == 0) return Counted(left.moves, "moved file", "moved files");
  return Counted(left.moves, "moved file", "moved files") + " and " +
         Counted(left.copies, "copied file", "copied files");
}

}  // namespace

std::string RestoreCommand(const std::string& scriptPath) {
  return std::string(kCheckProgram) + " -f " + Quoted(scriptPath) + " --restore";
}

std::string SessionOutcomeText(const SessionEnd& end) {
  if (end.left.Nothing())
    return end.gameRan ? "The game ran, and its files are now as they were before the session."
                       : "The game was not started, and its files are as they were before.";
  const std::string where = end.startDirectory.empty() ? "" : " in the folder '" + end.startDirectory + "'";
  return "The undo stopped: " + StepsInPlace(end.left) + " of this session " +
         (end.left.moves + end.left.copies == 1 ? "is" : "are") +
         " still in place, so the game is still modded. Mend the cause named above, then run this" + where + ":\n" +
         RestoreCommand(end.scriptPath);
}
