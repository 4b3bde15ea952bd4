#include <windows.h>

#include <cwctype>

#include "platform/session_lock.h"
#include "platform/wide_text_windows.h"

namespace {

// A kernel object's name cannot hold a backslash, and Windows names folders
// without regard to letter case: the name carries a hash of the path folded
// to upper case.
std::wstring LockName(const std::string& gameDirectory) {
  std::wstring path = WideFromUtf8(gameDirectory);
  while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  unsigned long long hash = 14695981039346656037ull;  // FNV-1a
  for (const wchar_t c : path) {
    const wchar_t folded = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towupper(c));
    hash = (hash ^ static_cast<unsigned long long>(folded)) * 1099511628211ull;
  }
  wchar_t name[64];
  swprintf(name, 64, L"Local\\vantor-session-%016llx", hash);
  return name;
}

}  // namespace

// A named mutex lives as long as a handle to it is open, so it goes away with
// the process that made it, however that ends; the game is started without
// inheriting handles.
SessionLock::SessionLock(const std::string& gameDirectory) {
  if (GetFileAttributesW(WideFromUtf8(gameDirectory).c_str()) == INVALID_FILE_ATTRIBUTES) return;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, LockName(gameDirectory).c_str());
  if (!mutex) return;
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
