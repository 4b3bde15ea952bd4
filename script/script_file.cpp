#include "script/script_file.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "report/report_error.h"
#include "platform/system_error.h"
#include "platform/file_descriptor.h"

namespace {

void ReportUnopenable(const std::string& path, int error) {
  ReportError("can't open file '" + path + "'" + SystemErrorSuffix(error));
}

// Fills `content` from `fd` up to its allocated size; a file that shrank
// while being read keeps what was there. Gives the errno of a failed read,
// or 0.
int ReadUpToSize(int fd, FileContent& content) {
  std::size_t filled = 0;
  while (filled < content.size) {
    ssize_t count = read(fd, content.bytes.get() + filled, content.size - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  content.size = filled;
  return 0;
}

}  // namespace

bool ReadScriptFile(const std::string& path, FileContent& content) {
  content = FileContent();
  // Non-blocking, so that opening a FIFO with no writer does not hang; it is
  // then turned away as not a regular file.
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    ReportUnopenable(path, errno);
    return false;
  }
  struct stat status;
  if (fstat(file.Get(), &status) != 0) {
    ReportUnopenable(path, errno);
    return false;
  }
  // Where the launcher began, such a file cannot be opened at all; the player
  // is told the same here rather than meeting a script that silently isn't one.
  if (!S_ISREG(status.st_mode)) {
    ReportUnopenable(path, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    return false;
  }
  if (status.st_size == 0) return true;
  content.size = static_cast<std::size_t>(status.st_size);
  content.bytes.reset(new (std::nothrow) char[content.size]);
  const int error = content.bytes ? ReadUpToSize(file.Get(), content) : ENOMEM;
  if (error != 0) {
    ReportError("can't read file '" + path + "'" + SystemErrorSuffix(error));
    content = FileContent();
    return false;
  }
  return true;
}
