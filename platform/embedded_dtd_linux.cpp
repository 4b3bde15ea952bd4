#include "platform/embedded_dtd.h"

// Defined by the source the build generates from resources/launcher.dtd.
extern const unsigned char kLauncherDtdBytes[];
extern const std::size_t kLauncherDtdSize;

bool FindLauncherDtd(EmbeddedBytes& bytes) {
  // The bytes are linked into the program, so no lookup step can fail here.
  bytes.data = kLauncherDtdBytes;
  bytes.size = kLauncherDtdSize;
  return true;
}
