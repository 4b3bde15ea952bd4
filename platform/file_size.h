#pragma once

#include <cstdint>
#include <string>

// The size in bytes of the entry at `path` as a move takes it (a symbolic
// link: the link itself, not its target); false when it cannot be read.
bool EntrySize(const std::string& path, std::uint64_t& bytes);
