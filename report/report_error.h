#pragma once

#include <string>

// Every failure reaches the player through the run's error log: messages are
// collected while the launcher works and shown together when it ends. Any
// layer may report; this module depends on nothing of the launcher's own.

// Logs one error. The text is UTF-8; bytes that are not valid UTF-8 (a path
// written in another encoding, say) are shown escaped rather than dropped.
void ReportError(const std::string& utf8Text);
