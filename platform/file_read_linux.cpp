#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_read.h"
#include "platform/regular_file_linux.h"

namespace {

// Gives 0 or the errno of a failed read.
int ReadToEnd(int fd, const struct stat& info, FileContent& content) {
  // One byte more than the reported size, so that the usual file is read in
  // one go and its end seen without growing; files under /proc report 0.
  std::size_t filled = 0;
  if (!content.Grow(0, static_cast<std::size_t>(info.st_size) + 1)) return ENOMEM;
  for (;;) {
    if (filled == content.size && !content.Grow(filled, content.size * 2)) return ENOMEM;
    const ssize_t count = read(fd, content.bytes.get() + filled, content.size - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  content.size = filled;
  return 0;
}

}  // namespace

FileReadOutcome ReadWholeFile(const std::string& path, FileContent& content) {
  FileReadOutcome outcome;
  FileDescriptor file(-1);
  bool refused = false;
  struct stat info;
  outcome.openError = OpenRegularFile(path, FinalLink::follow, file, info, &refused);
  outcome.isDirectory = refused && outcome.openError == EISDIR;
  outcome.isNotRegular = refused && !outcome.isDirectory;
  if (outcome.openError == 0) outcome.readError = ReadToEnd(file.Get(), info, content);
  if (!outcome.Succeeded()) content = FileContent();
  return outcome;
}
