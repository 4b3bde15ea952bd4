#include "tests/support/file_tree.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Describe(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return "unreadable";
  std::ostringstream octal;
  octal << std::oct << (info.st_mode & 07777);
  const std::string mode = octal.str();
  if (S_ISDIR(info.st_mode)) return "dir " + mode;
  if (S_ISLNK(info.st_mode)) return "link " + fs::read_symlink(path).string();
  if (S_ISREG(info.st_mode)) return "file " + mode + " " + ReadFile(path);
  return "special " + std::to_string(info.st_mode);
}

}  // namespace

TreeSnapshot SnapshotTree(const std::string& root) {
  TreeSnapshot tree;
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(root, ignored)) {
    tree[fs::relative(entry.path(), root).string()] = Describe(entry.path().string());
  }
  return tree;
}

std::vector<std::string> EntryNames(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(directory, ignored)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

void WriteFileWithMode(const std::string& path, const std::string& content, mode_t mode) {
  WriteFile(path, content);
  chmod(path.c_str(), mode);
}

std::unique_ptr<TempDir> TempDirOnOtherFileSystem() {
  const char* previous = std::getenv("TMPDIR");
  const std::string saved = previous ? previous : "";
  setenv("TMPDIR", "/dev/shm", 1);
  auto other = std::make_unique<TempDir>();
  if (previous)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  const TempDir usual;
  struct stat otherInfo, usualInfo;
  if (other->Path().empty() || stat(other->Path().c_str(), &otherInfo) != 0 ||
      stat(usual.Path().c_str(), &usualInfo) != 0 || otherInfo.st_dev == usualInfo.st_dev)
    return nullptr;
  return other;
}
