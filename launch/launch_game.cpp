#include "launch/launch_game.h"

#include "launch/game_command.h"
#include "platform/process.h"
#include "platform/script_interpreter.h"
#include "platform/system_error.h"
#include "report/report_error.h"
#include "report/translation.h"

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
  if (interpreter.back() == '\r')
    return Translated(
        ": the interpreter its first line names, '%s', does not exist (a script saved with Windows "
        "line endings)",
        {WithControlsShown(interpreter)});
  return Translated(": the interpreter its first line names, '%s', does not exist", {WithControlsShown(interpreter)});
}

bool ReportGameOutcome(const ProcessCommand& command, const ProcessOutcome& outcome) {
  if (outcome.stopped) return false;
  if (outcome.startError != 0) {
    ReportError(
        Translated("Execution of command '%s' failed%s%s",
                   {command.commandLine, SystemErrorSuffix(outcome.startError), InterpreterNote(command.executable)}));
    return false;
  }
  // The undo follows at once, and the player must know it may have come
  // while the game was still running.
  if (outcome.waitError != 0)
    ReportError(
        Translated("Couldn't wait for the end of command '%s'%s; the game may still have been running when "
                   "its files were put back.",
                   {command.commandLine, SystemErrorSuffix(outcome.waitError)}));
  return true;
}
