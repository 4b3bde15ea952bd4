#include "launch/launch_game.h"

#include "launch/game_command.h"
#include "platform/process.h"
#include "platform/script_interpreter.h"
#include "platform/system_error.h"
#include "report/report_error.h"

bool LaunchGame(ScriptDirectories& directories, const ModeTable& modes, const GameRequest& request,
                DiskNameCache& names, SessionSignals& signals, LingeringWatch* lingering) {
  if (request.command) return ReportGameOutcome(*request.command, RunAndWait(*request.command, signals, lingering));
  auto mode = modes.find(request.mode);
  if (mode == modes.end()) return false;  // checked at start-up; kept safe all the same
  const std::string executable = ResolvePath(mode->second, directories.Game(), names);
  const ProcessCommand command = ComposeGameCommand(executable, request.options);

  return ReportGameOutcome(command, RunAndWait(command, signals, lingering));
}

std::string InterpreterNote(const std::string& program) {
  const std::string interpreter = MissingInterpreter(program);
  if (interpreter.empty()) return "";
  return ": the interpreter its first line names, '" + WithControlsShown(interpreter) + "', does not exist" +
         (interpreter.back() == '\r' ? " (a script saved with Windows line endings)" : "");
}

bool ReportGameOutcome(const ProcessCommand& command, const ProcessOutcome& outcome) {
  if (outcome.stopped) return false;
  if (outcome.startError != 0) {
    ReportError("Execution of command '" + command.commandLine + "' failed" + SystemErrorSuffix(outcome.startError) +
                InterpreterNote(command.executable));
    return false;
  }
  // The undo follows at once, and the player must know it may have come
  // while the game was still running.
  if (outcome.waitError != 0)
    ReportError("Couldn't wait for the end of command '" + command.commandLine + "'" +
                SystemErrorSuffix(outcome.waitError) +
                "; the game may still have been running when its files were put back.");
  return true;
}
