#pragma once

#include "check/check_report.h"
#include "script/script_document.h"

// Fills the path texts and the warnings of `report` from a validated script:
// every path text as the launcher takes it (directories, modes, then each
// file's source and destination), each named as a person finds it, and what
// in those texts the launcher reads otherwise than their writer most likely
// meant. Every rule about a text (which piece of an element is the text, how
// environment references expand, what a drive is) is the launcher's own.
void NoteScriptTexts(const xmlDoc* document, CheckReport& report);
