#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/terminal.h"

bool StandardOutputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

void UseUtf8Output() { SetConsoleOutputCP(CP_UTF8); }

// vantor.exe is a GUI-subsystem program: it has no console of its own, and
// since it always has a display it never runs as a console program.
int StandardErrorColumns() { return 0; }
