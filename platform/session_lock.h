#pragma once

#include <cstdint>
#include <string>

// The mark of a launcher, or of a restore, at work on one game: a lock that
// goes away with the process that holds it, however that process ends, and
// that no program it starts inherits. It lives in the state directory
// (SessionStateDirectory) under the game directory's identity key
// (DirectoryIdentityKey), so that every path reaching one game folder meets
// the same lock, a folder the player cannot list included. The launcher
// holds it from start-up until after its last undo step; vantor-check only
// while it restores.
class SessionLock {
 public:
  enum class State {
    held,         // this object holds the lock
    busy,         // another process holds it
    unavailable,  // it cannot be taken (the state directory cannot be written, say)
  };

  // Tries to take the lock of the game known by `gameKey`, without waiting.
  SessionLock(const std::string& stateDirectory, const std::string& gameKey);
  ~SessionLock();
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;

  State Get() const { return m_state; }
  // Why it is unavailable: the platform's error number.
  int Error() const { return m_error; }

  // Whether another process holds the lock now, asked without taking it, so
  // that asking never keeps a launcher starting at that moment from taking it.
  static bool HeldElsewhere(const std::string& stateDirectory, const std::string& gameKey);

 private:
  State m_state = State::unavailable;
  int m_error = 0;
  std::intptr_t m_handle = -1;
};
