#include "launch/launch_game.h"

#include "app/messages.h"
#include "launch/game_command.h"
#include "platform/process.h"

bool LaunchGame(ScriptDirectories& directories, const ModeTable& modes, const GameRequest& request,
                DiskNameCache& names, SessionSignals& signals) {
  auto mode = modes.find(request.mode);
  if (mode == modes.end()) return false;  // checked at start-up; kept safe all the same
  const std::string executable = ResolvePath(mode->second, directories.Game(), names);
  const std::vector<std::string> arguments =
      request.optionsGiven ? SplitGameOptions(request.options) : std::vector<std::string>();

  ProcessOutcome outcome = RunAndWait(executable, arguments, signals);
  if (outcome.stopped) return false;
  if (outcome.startError != 0) {
    ReportError("Execution of command '" + FormatCommandLine(executable, request.optionsGiven, request.options) +
                "' failed" + SystemErrorSuffix(outcome.startError));
    return false;
  }
  return true;
}
