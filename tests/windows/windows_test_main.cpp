#include <windows.h>
// windows.h first: objbase.h needs its types.
#include <gtest/gtest.h>
#include <objbase.h>
#include <wx/init.h>

#include "platform/wide_text_windows.h"
#include "script/xml_library.h"
#include "tests/windows/windows_files.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxInitializer toolkit;  // strings and logging; no GUI
  InitXmlLibrary();
  // Shortcuts are read through COM, which the launcher initialises at start.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // The session records of the launchers a test starts are its own: no test
  // meets another's.
  const TempFolder state;
  SetEnvironmentVariableW(L"LOCALAPPDATA", WideFromUtf8(state.Path()).c_str());
  const int result = RUN_ALL_TESTS();
  CoUninitialize();
  ShutdownXmlLibrary();
  return result;
}
