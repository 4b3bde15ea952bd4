#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/session_lock.h"

namespace {

std::string LockPath(const std::string& stateDirectory, const std::string& gameKey) {
  return stateDirectory + "/" + gameKey + ".lock";
}

struct flock WholeFile(short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return lock;
}

}  // namespace

// An open-file-description lock on a file of its own: the kernel drops it
// when the descriptor closes, a killed process included, and it can be
// asked about without taking it. Close-on-exec, so the game never holds it:
// what tells a session whose game outlives the launcher is its record.
SessionLock::SessionLock(const std::string& stateDirectory, const std::string& gameKey) {
  const int fd = open(LockPath(stateDirectory, gameKey).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    m_error = errno;
    return;
  }
  struct flock lock = WholeFile(F_WRLCK);
  if (fcntl(fd, F_OFD_SETLK, &lock) == 0) {
    m_state = State::held;
    m_handle = fd;
    return;
  }
  if (errno == EAGAIN || errno == EACCES)
    m_state = State::busy;
  else
    m_error = errno;
  close(fd);
}

SessionLock::~SessionLock() {
  if (m_state == State::held) close(static_cast<int>(m_handle));
}

bool SessionLock::HeldElsewhere(const std::string& stateDirectory, const std::string& gameKey) {
  const int fd = open(LockPath(stateDirectory, gameKey).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock = WholeFile(F_WRLCK);
  const bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  close(fd);
  return held;
}
