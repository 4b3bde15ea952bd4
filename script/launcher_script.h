#pragma once

#include <string>

#include "script/script_document.h"

// The script read when the player names none, in the current directory.
extern const char kDefaultScriptPath[];

// Loads the launcher script at `path` (as the player wrote it, relative to the
// current directory) and validates it against the DTD embedded in the
// executable. On success `document` holds the validated tree. On failure
// `document` is left empty and one error has been reported (none only when
// the embedded DTD itself does not parse, which a working build never meets).
bool LoadScript(const std::string& path, ScriptDocument& document);
