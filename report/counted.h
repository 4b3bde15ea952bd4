#pragma once

#include <cstddef>
#include <string>

// A count in words, with the noun that fits it: "1 copy", "3 copies".
std::string Counted(std::size_t count, const char* one, const char* many);
