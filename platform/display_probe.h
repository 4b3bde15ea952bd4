#pragma once

// True when a graphical display can be opened, so the toolkit's GUI can start.
// The probe itself leaves no connection open and removes no argument from the
// command line.
bool DisplayAvailable();
