#pragma once

#include <cstdint>
#include <string>

// The mark of a running session of one game: a lock on its game directory
// that needs no file of its own and goes away with the process that holds it,
// however that process ends. The launcher holds it from before its first
// staging step until after its last undo step; vantor-check looks at it, and
// holds it while it restores.
class SessionLock {
 public:
  enum class State {
    held,         // this object holds the lock
    busy,         // another process holds it: a session of this game is running
    unavailable,  // the directory cannot be opened (it does not exist, say)
  };

  // Tries to take the lock of `gameDirectory` (an absolute path), without
  // waiting.
  explicit SessionLock(const std::string& gameDirectory);
  ~SessionLock();
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;

  State Get() const { return m_state; }

 private:
  State m_state = State::unavailable;
  std::intptr_t m_handle = -1;
};
