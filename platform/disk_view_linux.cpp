#include <sys/stat.h>
#include <unistd.h>

#include "platform/disk_view.h"

// One lstat, and a stat only to follow a symbolic link.
EntryFacts FactsOf(const std::string& path) {
  EntryFacts facts;
  struct stat info;
  facts.exists = lstat(path.c_str(), &info) == 0;
  if (!facts.exists) return facts;
  facts.link = S_ISLNK(info.st_mode);
  facts.ownFileSystem = static_cast<unsigned long long>(info.st_dev);
  facts.dangling = facts.link && stat(path.c_str(), &info) != 0;
  if (facts.dangling) return facts;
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

std::string LinkText(const std::string& path) {
  char text[4096];
  const ssize_t length = readlink(path.c_str(), text, sizeof text);
  return length > 0 && static_cast<size_t>(length) < sizeof text ? std::string(text, static_cast<size_t>(length)) : "";
}
