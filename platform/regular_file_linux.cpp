#include "platform/regular_file_linux.h"

#include <fcntl.h>

#include <cerrno>

int OpenRegularFile(const std::string& path, FinalLink link, FileDescriptor& file, struct stat& info, bool* refused) {
  if (refused) *refused = false;
  // O_NONBLOCK: opening a FIFO with no writer must not hang; it is then
  // turned away as not a regular file.
  const int noFollow = link == FinalLink::refuse ? O_NOFOLLOW : 0;
  file.Reset(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | noFollow));
  if (!file.IsOpen()) return errno;
  if (fstat(file.Get(), &info) != 0) return errno;
  if (S_ISREG(info.st_mode)) return 0;
  file.Reset(-1);
  if (refused) *refused = true;
  return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
}
