#include <sys/stat.h>

#include "platform/file_size.h"

bool EntrySize(const std::string& path, std::uint64_t& bytes) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return false;
  bytes = static_cast<std::uint64_t>(info.st_size);
  return true;
}
