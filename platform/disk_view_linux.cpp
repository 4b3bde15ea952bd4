#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/disk_view.h"
#include "platform/file_descriptor_linux.h"

namespace {

bool ReadFully(int fd, char* buffer, size_t size) {
  while (size > 0) {
    const ssize_t got = read(fd, buffer, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    buffer += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool SameBytes(int first, int second, off_t size) {
  constexpr size_t kChunk = 1 << 16;
  const std::unique_ptr<char[]> one(new char[kChunk]), two(new char[kChunk]);
  for (off_t left = size; left > 0;) {
    const size_t chunk = left < static_cast<off_t>(kChunk) ? static_cast<size_t>(left) : kChunk;
    if (!ReadFully(first, one.get(), chunk) || !ReadFully(second, two.get(), chunk)) return false;
    if (std::memcmp(one.get(), two.get(), chunk) != 0) return false;
    left -= static_cast<off_t>(chunk);
  }
  return true;
}

}  // namespace

// One lstat, and a stat only to follow a symbolic link.
EntryFacts FactsOf(const std::string& path) {
  EntryFacts facts;
  struct stat info;
  facts.exists = lstat(path.c_str(), &info) == 0;
  if (!facts.exists || (S_ISLNK(info.st_mode) && stat(path.c_str(), &info) != 0)) return facts;
  facts.directory = S_ISDIR(info.st_mode);
  facts.regular = S_ISREG(info.st_mode);
  facts.fileSystem = static_cast<unsigned long long>(info.st_dev);
  // The owner's own bits decide for the owner, access control lists or not.
  static const uid_t user = getuid();
  facts.ownerReads = info.st_uid == user && (info.st_mode & S_IRUSR) != 0;
  return facts;
}

bool Permits(const std::string& path, Permission permission) {
  const int mode = permission == Permission::read ? R_OK : permission == Permission::write ? W_OK : X_OK;
  return access(path.c_str(), mode) == 0;
}

// Without blocking on a FIFO, and without following a comparison into
// anything but two regular files of one size.
bool SameFileContent(const std::string& first, const std::string& second) {
  const FileDescriptor one(open(first.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  const FileDescriptor two(open(second.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat oneInfo, twoInfo;
  if (!one.IsOpen() || !two.IsOpen() || fstat(one.Get(), &oneInfo) != 0 || fstat(two.Get(), &twoInfo) != 0)
    return false;
  if (!S_ISREG(oneInfo.st_mode) || !S_ISREG(twoInfo.st_mode) || oneInfo.st_size != twoInfo.st_size) return false;
  return SameBytes(one.Get(), two.Get(), oneInfo.st_size);
}
