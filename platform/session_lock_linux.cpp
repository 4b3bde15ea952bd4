#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/session_lock.h"

// An advisory lock on the open directory itself: the kernel drops it when the
// descriptor closes, a killed process included. Close-on-exec, so the game
// never inherits it.
SessionLock::SessionLock(const std::string& gameDirectory) {
  const int fd = open(gameDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    m_state = State::held;
    m_handle = fd;
    return;
  }
  if (errno == EWOULDBLOCK) m_state = State::busy;
  close(fd);
}

SessionLock::~SessionLock() {
  if (m_state == State::held) close(static_cast<int>(m_handle));
}
