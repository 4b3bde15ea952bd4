#include "platform/file_ops_linux.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_copy_linux.h"
#include "platform/file_ops.h"

namespace {

class LinuxFileOps : public FileOps {
 public:
  int RenameNoReplace(const std::string& from, const std::string& to) override {
    return RenameWithoutReplacing(from, to);
  }

  int CopyNoReplace(const std::string& from, const std::string& to) override { return CopyWithoutReplacing(from, to); }

  int CopyForMove(const std::string& from, const std::string& to) override {
    return CopyWithoutReplacing(from, to, CopyTempFile::anonymousFirst, CopyKeeps::everything);
  }

  int Remove(const std::string& path) override { return unlink(path.c_str()) == 0 ? 0 : errno; }
};

}  // namespace

int RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Some file systems (NFS, older FUSE ones) reject the flag with EINVAL.
  if (errno != EINVAL) return errno;
  return RenameByLinkThenUnlink(from, to);
}

int RenameByLinkThenUnlink(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  if (unlink(from.c_str()) == 0) return 0;
  const int error = errno;
  unlink(to.c_str());
  return error;
}

const char kCopyTemporaryPrefix[] = ".vantor-copy-";

bool CrossesFileSystems(int error) { return error == EXDEV; }

FileOps& SystemFileOps() {
  static LinuxFileOps ops;
  return ops;
}
