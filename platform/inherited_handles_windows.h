#pragma once

#include <windows.h>

#include <vector>

// The handles the game inherits, and nothing else of the launcher's: the
// sign that its session still runs (HeldRecord).
void LetGameInherit(HANDLE handle);
void StopLettingGameInherit(HANDLE handle);
std::vector<HANDLE> HandlesTheGameInherits();
