#pragma once

#include <map>
#include <string>

#include "script/script_document.h"

// Mode name -> executable text as written in the script; keys compared
// exactly (byte order). The script's defaultmode is stored under "default".
using ModeTable = std::map<std::string, std::string>;

// The mode the script's defaultmode names, which a player who names none
// gets.
extern const char kDefaultModeName[];

// Fills `modes` from the first `modes` element below the document's root.
void BuildModeTable(const xmlDoc* document, ModeTable& modes);

// True when `mode` is a key of `modes`; otherwise reports the undefined mode,
// naming `scriptPath` as the player wrote it, and gives false.
bool CheckMode(const ModeTable& modes, const std::string& mode, const std::string& scriptPath);
