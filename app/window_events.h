#pragma once

// Handles the events that have come in for the launcher's windows (paint, a
// click), the launcher running no event loop of its own. The log is held
// back meanwhile, so no message box comes up before the run's end.
void TakeEvents();

class wxWindow;

// Takes `window` (a top-level window) off the screen at once, then deletes
// it. Hidden first, and the hiding sent on to the display server: the
// toolkit leaves the last window of an application on screen until it
// deletes it, and the window must be gone before anything else happens, the
// game's start above all. Then deleted, which the toolkit does when idle.
void TakeDownAtOnce(wxWindow* window);
