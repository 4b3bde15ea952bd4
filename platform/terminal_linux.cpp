#include <unistd.h>

#include "platform/terminal.h"

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void UseUtf8Output() {}
