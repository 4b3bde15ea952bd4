#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/terminal.h"

bool StandardOutputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

void UseUtf8Output() { SetConsoleOutputCP(CP_UTF8); }
