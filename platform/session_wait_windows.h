#pragma once

#include <windows.h>

// The wait of a session on Windows, shared by SessionSignals and the game's
// process. Keeps this thread's window messages flowing meanwhile, so that
// no window of the launcher's (the toolkit's included) holds up the end of
// the user's session. Returns once `object` (may be null) is signalled, a
// stop has been requested since the last wait, a message arrived, or
// `milliseconds` have passed. Gives 0, or the error of a failed wait;
// `signalled` tells whether `object` was.
int WaitForObjectOrStop(HANDLE object, bool& signalled, DWORD milliseconds = INFINITE);

// How the user's session ends, once it does: the lParam of the WM_ENDSESSION
// that told so (ENDSESSION_LOGOFF and the like).
LPARAM SessionEndFlags();
