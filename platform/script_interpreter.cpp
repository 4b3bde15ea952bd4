#include "platform/script_interpreter.h"

#include <cstdio>

std::string WithControlsShown(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r')
      shown += "\\r";
    else if (c == '\t')
      shown += "\\t";
    else if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}
