#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/terminal.h"

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void UseUtf8Output() {}

int StandardErrorColumns() {
  if (!isatty(STDERR_FILENO)) return 0;
  winsize size = {};
  // A terminal that does not say its size (a serial line, say) is taken to
  // have the classic 80 columns.
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
  return size.ws_col;
}
