#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>

#include "platform/process_setup.h"

// Set first thing, before any library can load a DLL or touch a drive: an
// empty card reader or a missing file must not stop the launcher with a box
// of the system's. The flags are not inherited by the game, which is started
// with the system's default error mode.
ProcessSetUp::ProcessSetUp() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // S_FALSE (already initialised in this apartment) must be undone as well.
  m_comInitialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

ProcessSetUp::~ProcessSetUp() {
  if (m_comInitialised) CoUninitialize();
}
