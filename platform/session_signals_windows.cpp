#include <atomic>
#include <mutex>
#include <thread>

#include "platform/session_signals.h"
#include "platform/session_wait_windows.h"

// The Windows counterpart of the stop signals is the end of the user's
// session (log-off or shutdown): the system asks each top-level window with
// WM_QUERYENDSESSION, then tells it with WM_ENDSESSION, and may end the
// process as soon as WM_ENDSESSION has been answered. So a hidden top-level
// window on a thread of its own records the stop and answers WM_ENDSESSION
// only once the session object goes away, that is once the staging has been
// rolled back; the main thread, busy with the session, could not hold that
// answer back and roll back at the same time. A system that comes to the
// game after the launcher would come to it only once the launcher has
// answered, so the end is also handed to the main thread, to be passed on to
// the game (TakeSignalToForward).

namespace {

std::atomic<bool> g_stopRequested{false};
std::atomic<unsigned> g_stopCount{0};
std::atomic<bool> g_endToForward{false};
std::atomic<LPARAM> g_endFlags{0};
// Held while the stop is recorded and while a program is started, so that a
// stop comes either before the start or after it.
std::mutex g_startLock;
HANDLE g_wake = nullptr;        // set when a stop is recorded
HANDLE g_rolledBack = nullptr;  // set when the session object goes away
HWND g_window = nullptr;
std::thread g_watcher;

const wchar_t kWindowClass[] = L"VantorSessionEnd";

void RecordStop(LPARAM how) {
  {
    std::lock_guard<std::mutex> hold(g_startLock);
    g_stopRequested = true;
  }
  ++g_stopCount;
  g_endFlags = how;
  g_endToForward = true;
  SetEvent(g_wake);
}

LRESULT CALLBACK SessionWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_QUERYENDSESSION:
      return TRUE;  // the session may end; the launcher rolls back first
    case WM_ENDSESSION:
      if (wParam) {
        RecordStop(lParam);
        WaitForSingleObject(g_rolledBack, INFINITE);
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Makes the window, tells `ready` whether it exists, then serves it until it
// is closed.
void WatchSessionEnd(HANDLE ready) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = SessionWindowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
  // Top-level and never shown: a message-only window would not be asked.
  g_window = CreateWindowExW(0, kWindowClass, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, windowClass.hInstance,
                             nullptr);
  SetEvent(ready);
  if (g_window == nullptr) return;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  UnregisterClassW(kWindowClass, windowClass.hInstance);
}

}  // namespace

SessionSignals::SessionSignals() {
  g_stopRequested = false;
  g_stopCount = 0;
  g_endToForward = false;
  g_endFlags = 0;
  g_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  g_rolledBack = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  g_watcher = std::thread(WatchSessionEnd, ready);
  // A session that ends from here on is seen.
  WaitForSingleObject(ready, INFINITE);
  CloseHandle(ready);
}

SessionSignals::~SessionSignals() {
  SetEvent(g_rolledBack);
  if (g_window != nullptr) PostMessageW(g_window, WM_CLOSE, 0, 0);
  g_watcher.join();
  g_window = nullptr;
  CloseHandle(g_wake);
  CloseHandle(g_rolledBack);
  g_wake = g_rolledBack = nullptr;
}

bool SessionSignals::StopRequested() const { return g_stopRequested; }

unsigned SessionSignals::StopsRequested() const { return g_stopCount; }

bool SessionSignals::RunUnlessStopped(const std::function<void()>& start) {
  std::lock_guard<std::mutex> hold(g_startLock);
  if (g_stopRequested) return false;
  start();
  return true;
}

int SessionSignals::TakeSignalToForward() { return g_endToForward.exchange(false) ? WM_ENDSESSION : 0; }

void SessionSignals::WaitForSignal(int milliseconds) {
  bool signalled = false;
  WaitForObjectOrStop(nullptr, signalled, milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds));
}

LPARAM SessionEndFlags() { return g_endFlags; }

int WaitForObjectOrStop(HANDLE object, bool& signalled, DWORD milliseconds) {
  signalled = false;
  HANDLE handles[2] = {g_wake, object};
  const DWORD count = object != nullptr ? 2 : 1;
  // MWMO_INPUTAVAILABLE: messages already queued but not yet looked at
  // wake the wait too.
  const DWORD woken = MsgWaitForMultipleObjectsEx(count, handles, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  if (woken == WAIT_FAILED) return static_cast<int>(GetLastError());
  signalled = object != nullptr && woken == WAIT_OBJECT_0 + 1;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
