#include <windows.h>
// windows.h first: objbase.h needs its types.
#include <gtest/gtest.h>
#include <objbase.h>
#include <wx/init.h>

#include "script/xml_library.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxInitializer toolkit;  // strings and logging; no GUI
  InitXmlLibrary();
  // Shortcuts are read through COM, which the launcher initialises at start.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const int result = RUN_ALL_TESTS();
  CoUninitialize();
  ShutdownXmlLibrary();
  return result;
}
