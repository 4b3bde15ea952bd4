#include <gtest/gtest.h>
#include <wx/init.h>

#include "script/xml_library.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxInitializer toolkit;  // strings and logging; no GUI
  InitXmlLibrary();
  const int result = RUN_ALL_TESTS();
  ShutdownXmlLibrary();
  return result;
}
