#pragma once

// Handles the events that have come in for the launcher's windows (paint, a
// click), the launcher running no event loop of its own. The log is held
// back meanwhile, so no message box comes up before the run's end.
void TakeEvents();
