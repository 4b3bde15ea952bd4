#include "platform/file_copy_linux.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/file_attributes_linux.h"
#include "platform/file_descriptor_linux.h"
#include "platform/file_ops.h"
#include "platform/file_ops_linux.h"
#include "platform/regular_file_linux.h"

namespace {

// Large enough that system calls cost nothing next to the data, fixed so that
// memory stays flat whatever the file size.
constexpr size_t kCopyBufferSize = 1 << 20;

// The kernel cannot copy between these two files: different file systems,
// or one that implements neither cloning nor copy_file_range.
bool IsKernelCopyUnavailable(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// No unnamed files here: the file system lacks them (EOPNOTSUPP), or the
// kernel predates O_TMPFILE and sees a directory opened for writing (EISDIR)
// or an unknown flag (EINVAL).
bool IsTmpFileUnavailable(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

int WriteAll(int out, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(out, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;  // a regular file that takes nothing would loop forever
    data += written;
    size -= static_cast<size_t>(written);
  }
  return 0;
}

// Copies from the current offsets to the end of `in`. Usually the kernel has
// copied everything already and the first read finds the end, so the big
// buffer is only made once there is more to come.
int CopyByReadWrite(int in, int out) {
  char first[4096];
  std::unique_ptr<char[]> buffer;
  for (;;) {
    char* const into = buffer ? buffer.get() : first;
    const ssize_t got = read(in, into, buffer ? kCopyBufferSize : sizeof first);
    if (got == 0) return 0;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (const int error = WriteAll(out, into, static_cast<size_t>(got))) return error;
    if (!buffer) buffer.reset(new (std::nothrow) char[kCopyBufferSize]);
    if (!buffer) return ENOMEM;
  }
}

// File systems, by device, that refused a clone as not supported: asking
// again for every file of a session would cost a system call each time.
std::vector<dev_t>& DevicesRefusingClones() {
  static std::vector<dev_t> devices;
  return devices;
}

bool Cloned(int in, int out, dev_t device) {
  std::vector<dev_t>& refusing = DevicesRefusingClones();
  if (std::find(refusing.begin(), refusing.end(), device) != refusing.end()) return false;
  if (ioctl(out, FICLONE, in) == 0) return true;
  // Only when both files are on one file system, the source's.
  if (errno == EOPNOTSUPP) refusing.push_back(device);
  return false;
}

// Lets the kernel move the data: a clone where the file system shares extents,
// else copy_file_range for the size the source reports. Sets `complete` once
// the kernel has copied that many bytes: the source as it was when opened.
// Otherwise the offsets of both files show how far it got, and read/write
// goes on to the end, since a size of 0 (files under /proc, some FUSE file
// systems) or a source that turns out shorter says nothing certain. Gives 0
// or the errno of a real failure.
int CopyInKernel(int in, int out, const struct stat& source, bool& complete) {
  const off_t size = source.st_size;
  complete = size > 0 && Cloned(in, out, source.st_dev);
  off_t left = complete ? 0 : size;
  while (left > 0) {
    const ssize_t copied = copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
    if (copied > 0) {
      left -= copied;
    } else if (copied == 0) {
      return 0;  // the source is shorter than it was; read/write finds its end
    } else if (errno != EINTR) {
      return IsKernelCopyUnavailable(errno) ? 0 : errno;
    }
  }
  complete = size > 0;
  return 0;
}

int CopyData(int in, int out, const struct stat& source) {
  bool complete = false;
  const int error = CopyInKernel(in, out, source, complete);
  return error != 0 || complete ? error : CopyByReadWrite(in, out);
}

// Gives `out` the source's data and what `keeps` says: at least its
// permission bits, whatever the umask.
int FillCopy(int in, const struct stat& source, int out, CopyKeeps keeps) {
  if (keeps == CopyKeeps::everything) {
    if (const int error = CopyData(in, out, source)) return error;
    return KeepFileAttributes(in, source, out);
  }
  // File systems without Unix permissions (FAT) refuse modes they cannot
  // store; the copy is still wanted there.
  if (fchmod(out, source.st_mode & 0777) != 0 && errno != EPERM) return errno;
  return CopyData(in, out, source);
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The unnamed file vanishes by itself on any failure, even if the process is
// killed; linking it in refuses with EEXIST to replace anything. It has no
// path of its own: /proc/self/fd names it, and linkat follows that link to
// the open file (AT_EMPTY_PATH would need a capability players lack).
int CopyViaAnonymousFile(int in, const struct stat& source, CopyKeeps keeps, const FileDescriptor& temp,
                         const std::string& to) {
  if (const int error = FillCopy(in, source, temp.Get(), keeps)) return error;
  const std::string self = "/proc/self/fd/" + std::to_string(temp.Get());
  return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int CopyViaNamedFile(int in, const struct stat& source, CopyKeeps keeps, const std::string& directory,
                     const std::string& to) {
  // The process id tells a restore whose temporary file it is.
  std::string tempPath = directory + "/" + kCopyTemporaryPrefix + std::to_string(getpid()) + "-XXXXXX";
  FileDescriptor temp(mkostemp(tempPath.data(), O_CLOEXEC));
  if (!temp.IsOpen()) return errno;
  int error = FillCopy(in, source, temp.Get(), keeps);
  if (error == 0) error = temp.Close();
  if (error == 0) error = RenameWithoutReplacing(tempPath, to);
  if (error != 0) unlink(tempPath.c_str());
  return error;
}

}  // namespace

// An existing destination is found when the copy is published, which is what
// guarantees that nothing is replaced; the source's faults come first, in
// the order the staging simulation of vantor-check finds them.
int CopyWithoutReplacing(const std::string& from, const std::string& to, CopyTempFile temp, CopyKeeps keeps) {
  struct stat info;
  const bool asMove = keeps == CopyKeeps::everything;
  if (asMove) {
    if (lstat(from.c_str(), &info) != 0) return errno;
    if (S_ISLNK(info.st_mode)) return CopySymbolicLink(from, info, to);
  }
  // A move does not follow a link that appeared since the check above.
  FileDescriptor source(-1);
  if (const int error = OpenRegularFile(from, asMove ? FinalLink::refuse : FinalLink::follow, source, info))
    return error;
  // A cheap early answer, before a big file is copied for nothing; the
  // publishing below is what guarantees that nothing is replaced.
  if (faccessat(AT_FDCWD, to.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  const std::string directory = DirectoryOf(to);
  if (temp == CopyTempFile::anonymousFirst) {
    const FileDescriptor anonymous(open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, info.st_mode & 0777));
    if (anonymous.IsOpen()) return CopyViaAnonymousFile(source.Get(), info, keeps, anonymous, to);
    if (!IsTmpFileUnavailable(errno)) return errno;
  }
  return CopyViaNamedFile(source.Get(), info, keeps, directory, to);
}
