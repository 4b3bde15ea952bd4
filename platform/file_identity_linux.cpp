#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/file_identity.h"

namespace {

FileIdentity::Kind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileIdentity::Kind::file;
  if (S_ISDIR(mode)) return FileIdentity::Kind::directory;
  if (S_ISLNK(mode)) return FileIdentity::Kind::link;
  return FileIdentity::Kind::other;
}

}  // namespace

// File systems without fine times (FAT keeps two seconds) round what a copy
// sets; a copy's time counts as the same within that.
bool FileIdentity::SameSizeAndTime(const FileIdentity& other) const {
  const std::int64_t apart = modified > other.modified ? modified - other.modified : other.modified - modified;
  return size == other.size && apart < 2'000'000'000;
}

namespace {

std::int64_t Nanoseconds(const struct statx_timestamp& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

// An inode number alone does not tell a file: a removed file's number is
// soon given to a new one. Its birth time does, where the file system keeps
// one (ext4, XFS, Btrfs, tmpfs).
FileIdentity IdentityOf(const std::string& path) {
  FileIdentity identity;
  struct statx info;
  const unsigned wanted = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME;
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, wanted, &info) != 0) return identity;
  identity.kind = KindOf(info.stx_mode);
  identity.volume = makedev(info.stx_dev_major, info.stx_dev_minor);
  identity.file = info.stx_ino;
  identity.size = info.stx_size;
  identity.modified = Nanoseconds(info.stx_mtime);
  if (info.stx_mask & STATX_BTIME) identity.born = Nanoseconds(info.stx_btime);
  return identity;
}
