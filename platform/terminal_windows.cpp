#include "platform/terminal.h"

// vantor.exe is a GUI-subsystem program: it has no console of its own, and
// since it always has a display it never runs as a console program.
int StandardErrorColumns() { return 0; }
