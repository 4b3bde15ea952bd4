#pragma once

#include <windows.h>

#include "platform/game_processes_windows.h"

// The end of the user's session passed on to the game as the system passes
// it on: each top-level window of each of the game's processes is asked
// with WM_QUERYENDSESSION and then told with WM_ENDSESSION, `how` being
// their lParam (ENDSESSION_LOGOFF and the like), and the consoles they were
// given are closed. The game is then waited for until shortly before the
// time the system gives a program at log-off is up, and every process of it
// still running is ended by force. Gives 0 once they have ended, or why they
// could not be ended.
int EndGameWithTheSession(GameProcesses& game, LPARAM how);
