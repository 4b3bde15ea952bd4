#pragma once

#include <string>

// The system's message `text` as read with FORMAT_MESSAGE_IGNORE_INSERTS,
// without its inserts ("%1", "%2!s!"), which name what the launcher's own
// message names already. Each goes with what is glued to it ("0x%1",
// "'%1'"), with a word that only tied it to the sentence ("format for %1",
// "version of %1") and with one space: "Bad EXE format for %1." becomes
// "Bad EXE format.", "%1 is not a valid Win32 application." becomes "is not a
// valid Win32 application.". Empty when nothing but inserts was said.
std::wstring WithoutInserts(std::wstring text);
