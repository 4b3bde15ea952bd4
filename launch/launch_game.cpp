#include "launch/launch_game.h"

#include "launch/game_command.h"
#include "platform/process.h"
#include "platform/system_error.h"
#include "report/report_error.h"

bool LaunchGame(ScriptDirectories& directories, const ModeTable& modes, const GameRequest& request,
                DiskNameCache& names, SessionSignals& signals) {
  auto mode = modes.find(request.mode);
  if (mode == modes.end()) return false;  // checked at start-up; kept safe all the same
  const std::string executable = ResolvePath(mode->second, directories.Game(), names);
  const ProcessCommand command = ComposeGameCommand(executable, request.options);

  const ProcessOutcome outcome = RunAndWait(command, signals);
  if (outcome.stopped) return false;
  if (outcome.startError != 0) {
    ReportError("Execution of command '" + command.commandLine + "' failed" + SystemErrorSuffix(outcome.startError));
    return false;
  }
  return true;
}
