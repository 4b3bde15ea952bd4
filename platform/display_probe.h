#pragma once

// True when a graphical display can be opened, so the toolkit's GUI can start.
// The probe removes no argument from the command line; the connection it
// opens is the one the toolkit goes on to use.
bool DisplayAvailable();
