#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>

#include "platform/process_setup.h"

namespace {

// Whether COM is initialised, apartment-threaded, on this thread: a second
// initialisation of that kind then only counts up (S_FALSE).
HRESULT InitialiseComAgain() {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (SUCCEEDED(result)) CoUninitialize();
  return result;
}

TEST(WindowsProcessSetUp, TurnsOffTheSystemsBoxesAndHoldsComWhileItLives) {
  const UINT before = GetErrorMode();
  {
    const ProcessSetUp setUp;
    EXPECT_EQ(GetErrorMode() & (SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX),
              static_cast<UINT>(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX));
    EXPECT_EQ(InitialiseComAgain(), S_FALSE);
  }
  EXPECT_EQ(InitialiseComAgain(), S_OK);
  SetErrorMode(before);
}

}  // namespace
