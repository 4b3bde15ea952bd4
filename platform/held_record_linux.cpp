#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_descriptor_linux.h"
#include "platform/held_record.h"

const char kRecordSuffix[] = ".session";
const char kUnfinishedWriteSuffix[] = ".new";

namespace {

struct flock WholeFile(short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return lock;
}

int WriteAll(int fd, const std::string& text) {
  for (size_t written = 0; written < text.size();) {
    const ssize_t wrote = write(fd, text.data() + written, text.size() - written);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    written += static_cast<size_t>(wrote);
  }
  return 0;
}

// The rename is on the disk once the directory that holds it is.
int FlushDirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
  const FileDescriptor fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.IsOpen()) return errno;
  return fsync(fd.Get()) == 0 ? 0 : errno;
}

}  // namespace

// The descriptor is not closed on exec, so the game and what it starts hold
// the record's lock too: the kernel keeps an open-file-description lock for
// as long as any descriptor of it is open.
int HeldRecord::Write(const std::string& path, const std::string& text) {
  const std::string temporary = path + kUnfinishedWriteSuffix;
  const int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return errno;
  struct flock lock = WholeFile(F_WRLCK);
  int error = WriteAll(fd, text);
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (error == 0 && fcntl(fd, F_OFD_SETLK, &lock) != 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    close(fd);
    unlink(temporary.c_str());
    return error;
  }
  m_path = path;
  m_handle = fd;
  // A record whose rename may not be on the disk yet is not trusted with a
  // session: it goes again.
  error = FlushDirectoryOf(path);
  if (error != 0) Remove();
  return error;
}

int HeldRecord::Append(const std::string& text) {
  const int fd = static_cast<int>(m_handle);
  if (lseek(fd, 0, SEEK_END) < 0) return errno;
  const int error = WriteAll(fd, text);
  if (error != 0) return error;
  return fsync(fd) == 0 ? 0 : errno;
}

int HeldRecord::Remove() {
  const int error = unlink(m_path.c_str()) == 0 ? 0 : errno;
  Release();
  return error;
}

void HeldRecord::Release() {
  if (m_handle >= 0) close(static_cast<int>(m_handle));
  m_handle = -1;
}

HeldRecord::~HeldRecord() { Release(); }

bool RecordHeld(const std::string& path) {
  const FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.IsOpen()) return false;
  struct flock lock = WholeFile(F_WRLCK);
  return fcntl(fd.Get(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}
