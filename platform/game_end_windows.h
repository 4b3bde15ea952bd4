#pragma once

#include <windows.h>

// The end of the user's session passed on to the game as the system passes
// it on: each top-level window of the game's process is asked with
// WM_QUERYENDSESSION and then told with WM_ENDSESSION, `how` being their
// lParam (ENDSESSION_LOGOFF and the like), and the console the game was given
// is closed. The game is then waited for until shortly before the time the
// system gives a program at log-off is up, and ended by force if it is still
// running. Gives 0 once it has ended, or why it could not be ended.
int EndGameWithTheSession(HANDLE process, DWORD processId, LPARAM how);
