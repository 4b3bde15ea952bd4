#include "platform/file_attributes_linux.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// The three calls through which a file's extended attributes are reached,
// bound to an open file or, for a symbolic link, to the link's own path.
struct AttributeAccess {
  std::function<ssize_t(char*, size_t)> list;
  std::function<ssize_t(const char*, void*, size_t)> get;
  std::function<int(const char*, const void*, size_t)> set;
};

AttributeAccess OfOpenFile(int fd) {
  return {[fd](char* names, size_t size) { return flistxattr(fd, names, size); },
          [fd](const char* name, void* value, size_t size) { return fgetxattr(fd, name, value, size); },
          [fd](const char* name, const void* value, size_t size) { return fsetxattr(fd, name, value, size, 0); }};
}

AttributeAccess OfLink(const std::string& path) {
  const char* link = path.c_str();
  return {[link](char* names, size_t size) { return llistxattr(link, names, size); },
          [link](const char* name, void* value, size_t size) { return lgetxattr(link, name, value, size); },
          [link](const char* name, const void* value, size_t size) { return lsetxattr(link, name, value, size, 0); }};
}

// An attribute this process may not read, or that vanished meanwhile.
bool Unreadable(int error) { return error == ENODATA || error == EPERM || error == EACCES || error == ENOTSUP; }

// An attribute the destination cannot hold: its file system has none (or none
// of this kind or size), or the namespace is not this process's to write.
bool CannotHold(int error) { return error == ENOTSUP || error == EPERM || error == EACCES || error == E2BIG; }

// The whole of what `read` gives, asking for its size first and again when it
// grew in between; false with errno set on failure.
bool ReadSized(const std::function<ssize_t(char*, size_t)>& read, std::vector<char>& into) {
  for (;;) {
    const ssize_t size = read(nullptr, 0);
    if (size < 0) return false;
    into.resize(static_cast<size_t>(size));
    if (size == 0) return true;
    const ssize_t got = read(into.data(), into.size());
    if (got >= 0) {
      into.resize(static_cast<size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

int CopyAttributes(const AttributeAccess& from, const AttributeAccess& to) {
  std::vector<char> names;
  if (!ReadSized(from.list, names)) return errno == ENOTSUP ? 0 : errno;
  for (size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1) {
    const char* name = &names[at];
    std::vector<char> value;
    if (!ReadSized([&](char* into, size_t size) { return from.get(name, into, size); }, value)) {
      if (Unreadable(errno)) continue;
      return errno;
    }
    if (to.set(name, value.data(), value.size()) != 0 && !CannotHold(errno)) return errno;
  }
  return 0;
}

// Sets the owner and group where permitted, else the group alone where the
// player belongs to it. Gives the set-ID bits that must go because the owner
// or group they stand for was not kept.
mode_t KeepOwnerAndGroup(int out, const struct stat& source) {
  if (fchown(out, source.st_uid, source.st_gid) == 0) return 0;
  const int groupOnly = fchown(out, static_cast<uid_t>(-1), source.st_gid);
  (void)groupOnly;  // what the file ended up with is read back below
  struct stat now;
  if (fstat(out, &now) != 0) return S_ISUID | S_ISGID;
  return (now.st_uid == source.st_uid ? 0 : S_ISUID) | (now.st_gid == source.st_gid ? 0 : S_ISGID);
}

int ReadLinkTarget(const std::string& path, off_t size, std::string& target) {
  // Some file systems report no size for a link; the buffer grows then.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) + 1 : 256);
  for (;;) {
    const ssize_t got = readlink(path.c_str(), buffer.data(), buffer.size());
    if (got < 0) return errno;
    if (static_cast<size_t>(got) < buffer.size()) {
      target.assign(buffer.data(), static_cast<size_t>(got));
      return 0;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

int KeepFileAttributes(int in, const struct stat& source, int out) {
  const mode_t lost = KeepOwnerAndGroup(out, source);
  if (const int error = CopyAttributes(OfOpenFile(in), OfOpenFile(out))) return error;
  // After the owner, since changing it clears the set-ID bits. File systems
  // without Unix permissions (FAT) refuse modes they cannot store; the move is
  // still wanted there.
  if (fchmod(out, source.st_mode & 07777 & ~lost) != 0 && errno != EPERM) return errno;
  // Last: writing the data touched the times.
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  return futimens(out, times) == 0 ? 0 : errno;
}

int CopySymbolicLink(const std::string& from, const struct stat& source, const std::string& to) {
  std::string target;
  if (const int error = ReadLinkTarget(from, source.st_size, target)) return error;
  if (symlink(target.c_str(), to.c_str()) != 0) return errno;
  // A link's owner grants no rights, so whatever can be kept will do.
  if (lchown(to.c_str(), source.st_uid, source.st_gid) != 0) {
    const int groupOnly = lchown(to.c_str(), static_cast<uid_t>(-1), source.st_gid);
    (void)groupOnly;
  }
  int error = CopyAttributes(OfLink(from), OfLink(to));
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  if (error == 0 && utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) error = errno;
  if (error != 0) unlink(to.c_str());
  return error;
}
