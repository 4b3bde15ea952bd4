#include <windows.h>

#include "platform/session_lock.h"
#include "platform/wide_text_windows.h"

namespace {

// Kernel object names hold no backslash; the key is hex digits and a dash.
std::wstring LockName(const std::string& gameKey) { return L"Local\\vantor-game-" + WideFromUtf8(gameKey); }

}  // namespace

// A named mutex lives as long as a handle to it is open, so it goes away with
// the process that made it, however that ends. Its handle is not inheritable:
// the game never holds it.
SessionLock::SessionLock(const std::string&, const std::string& gameKey) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, LockName(gameKey).c_str());
  if (!mutex) {
    m_error = static_cast<int>(GetLastError());
    return;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    m_state = State::busy;
    return;
  }
  m_state = State::held;
  m_handle = reinterpret_cast<std::intptr_t>(mutex);
}

SessionLock::~SessionLock() {
  if (m_state == State::held) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

bool SessionLock::HeldElsewhere(const std::string&, const std::string& gameKey) {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, LockName(gameKey).c_str());
  if (!mutex) return false;
  CloseHandle(mutex);
  return true;
}
