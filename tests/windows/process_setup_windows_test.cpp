#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>

#include <thread>

#include "platform/process_setup.h"

namespace {

// Whether COM is initialised, apartment-threaded, on this thread: a second
// initialisation of that kind then only counts up (S_FALSE).
HRESULT InitialiseComAgain() {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (SUCCEEDED(result)) CoUninitialize();
  return result;
}

// On a thread of its own: COM is set up per thread, and the test program's
// main thread has it already.
TEST(WindowsProcessSetUp, TurnsOffTheSystemsBoxesAndHoldsComWhileItLives) {
  const UINT before = GetErrorMode();
  std::thread([] {
    EXPECT_EQ(InitialiseComAgain(), S_OK);
    {
      const ProcessSetUp setUp;
      EXPECT_EQ(GetErrorMode() & (SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX),
                static_cast<UINT>(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX));
      EXPECT_EQ(InitialiseComAgain(), S_FALSE);
    }
    EXPECT_EQ(InitialiseComAgain(), S_OK);
  }).join();
  SetErrorMode(before);
}

}  // namespace
