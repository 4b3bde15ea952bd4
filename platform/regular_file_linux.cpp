#include "platform/regular_file_linux.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

int OpenRegularFile(const std::string& path, FileDescriptor& file, bool* refused) {
  if (refused) *refused = false;
  // O_NONBLOCK: opening a FIFO with no writer must not hang; it is then
  // turned away as not a regular file.
  file.Reset(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.IsOpen()) return errno;
  struct stat info;
  if (fstat(file.Get(), &info) != 0) return errno;
  if (S_ISREG(info.st_mode)) return 0;
  file.Reset(-1);
  if (refused) *refused = true;
  return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
}
