#pragma once

#include <unistd.h>

#include <cerrno>

// Owns one open file descriptor and closes it when it goes away.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  // Takes `fd` over, closing the one held before.
  void Reset(int fd) {
    if (m_fd >= 0) close(m_fd);
    m_fd = fd;
  }

  bool IsOpen() const { return m_fd >= 0; }
  int Get() const { return m_fd; }

  // Closes now; gives 0 or the errno of a write error the file system
  // reports only at close (NFS does).
  int Close() {
    const int fd = m_fd;
    m_fd = -1;
    return close(fd) == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int m_fd;
};
