#pragma once

#include <string>

// The interpreter that the first line of the program `path` names ("#!"
// then a path), when that interpreter does not exist, so that the system
// cannot start the program though the program itself is there: a script
// saved with Windows line endings names "/bin/sh\r", say. Empty when the
// program is no such script, or its interpreter is there, and on platforms
// that start programs otherwise.
std::string MissingInterpreter(const std::string& path);

// `text` with each control character shown as the escape a C string would
// use ("\r", "\t", or "\ooo"), for naming such an interpreter readably.
std::string WithControlsShown(const std::string& text);
