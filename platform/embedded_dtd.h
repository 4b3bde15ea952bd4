#pragma once

#include <cstddef>

// Bytes carried inside the executable itself.
struct EmbeddedBytes {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

// Looks up the launcher's DTD in the executable. Where the platform's lookup
// has steps that can fail, reports the failed step and gives false. The size
// is the caller's to check.
bool FindLauncherDtd(EmbeddedBytes& bytes);
