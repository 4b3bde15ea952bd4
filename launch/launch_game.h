#pragma once

#include <optional>
#include <string>

#include "platform/process.h"
#include "platform/session_signals.h"
#include "script/mode_table.h"
#include "script/script_paths.h"

struct GameRequest {
  std::string mode;
  std::optional<std::string> options;  // as the player wrote them after -p; none without -p
  // The command the player gave after "--", run instead of the mode's program.
  std::optional<ProcessCommand> command;
};

// Runs the executable of the requested mode, resolved inside the game
// directory of `directories`, with the player's options (or the player's own
// command), and waits until it, and every program it started, have ended;
// `lingering` is told of the programs the game leaves running (see
// RunAndWait). A game that cannot be started is reported, naming its command
// line; one that a stop request in `signals` keeps from starting is not.
// Gives true when the game was started; its own exit status does not matter.
bool LaunchGame(ScriptDirectories& directories, const ModeTable& modes, const GameRequest& request,
                DiskNameCache& names, SessionSignals& signals, LingeringWatch* lingering);

// Why the system cannot start `program`, for the end of its failure message:
// a "#!" interpreter that does not exist, named; empty otherwise.
std::string InterpreterNote(const std::string& program);

// Tells the player what went wrong in running `command` (not started, or its
// end could not be waited for), if anything. Gives true when the game was
// started.
bool ReportGameOutcome(const ProcessCommand& command, const ProcessOutcome& outcome);
