#pragma once

#include <chrono>

// How long a pass (applying, the undo) or a wait runs before the launcher
// shows it: a second, or VANTOR_PROGRESS_DELAY_MS milliseconds when that is
// set (for tests, which need long sessions without making them long).
std::chrono::milliseconds ProgressDelay();
