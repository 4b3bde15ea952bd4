#include "platform/script_interpreter.h"

// Windows starts no program through a "#!" line.
std::string MissingInterpreter(const std::string&) { return ""; }
