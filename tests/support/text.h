#pragma once

#include <random>
#include <string>

// Small helpers for the texts and bytes tests compare.

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// `size` bytes of every value, the same for the same size and seed.
inline std::string RandomBytes(size_t size, unsigned seed = 0) {
  std::mt19937 generator(static_cast<unsigned>(size) ^ seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}
