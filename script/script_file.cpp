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

// Fills `content` from `fd` up to its allocated size; a file that shrank
// while being read keeps what was there.
bool ReadUpToSize(int fd, FileContent& content) {
  std::size_t filled = 0;
  while (filled < content.size) {
    ssize_t count = read(fd, content.bytes.get() + filled, content.size - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  content.size = filled;
  return filled > 0;
}

}  // namespace

bool ReadScriptFile(const std::string& path, FileContent& content) {
  // Non-blocking, so that opening a FIFO with no writer does not hang; it is
  // then turned away as not a regular file.
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    int error = errno;
    ReportError("can't open file '" + path + "'" + SystemErrorSuffix(error));
    return false;
  }
  struct stat status;
  if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0)
    return false;
  content.size = static_cast<std::size_t>(status.st_size);
  content.bytes.reset(new (std::nothrow) char[content.size]);
  if (!content.bytes) return false;
  return ReadUpToSize(file.Get(), content);
}
