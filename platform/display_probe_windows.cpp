#include "platform/display_probe.h"

// A GUI-subsystem program always starts on a desktop of its window station,
// so message boxes can always be made; there is nothing to probe.
bool DisplayAvailable() { return true; }
