#include "tests/support/file_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The content, read without changing the access time where the tests may
// ask for that (their own files, or as root), so that a snapshot of times
// taken afterwards still shows the times the file had.
std::string ReadLeavingAccessTime(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOATIME);
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string content;
  char buffer[65536];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) content.append(buffer, static_cast<size_t>(got));
  close(fd);
  return content;
}

std::string Describe(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return "unreadable";
  std::ostringstream octal;
  octal << std::oct << (info.st_mode & 07777);
  const std::string mode = octal.str();
  if (S_ISDIR(info.st_mode)) return "dir " + mode;
  if (S_ISLNK(info.st_mode)) return "link " + fs::read_symlink(path).string();
  if (S_ISREG(info.st_mode)) return "file " + mode + " " + ReadLeavingAccessTime(path);
  return "special " + std::to_string(info.st_mode);
}

// An entry as a person reads it: a file's content as its size and a hash.
std::string Summary(const std::string& entry) {
  if (entry.compare(0, 5, "file ") != 0) return entry;
  const size_t contentStart = entry.find(' ', 5) + 1;
  const std::string content = entry.substr(contentStart);
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char byte : content) hash = (hash ^ byte) * 1099511628211ull;
  std::ostringstream text;
  text << entry.substr(0, contentStart) << content.size() << " bytes, hash " << std::hex << hash;
  return text.str();
}

std::string SideOf(const TreeSnapshot& tree, const std::string& path) {
  const auto entry = tree.find(path);
  return entry == tree.end() ? "absent" : Summary(entry->second);
}

}  // namespace

void PrintTo(const TreeSnapshot& tree, std::ostream* out) {
  *out << "{";
  for (const auto& [path, entry] : tree) *out << "\n  " << path << ": " << Summary(entry);
  *out << "\n}";
}

::testing::AssertionResult SameTree(const TreeSnapshot& actual, const TreeSnapshot& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::set<std::string> paths;
  for (const auto& [path, entry] : actual) paths.insert(path);
  for (const auto& [path, entry] : expected) paths.insert(path);
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "the trees differ at:";
  for (const std::string& path : paths) {
    const auto got = actual.find(path), wanted = expected.find(path);
    const bool same = got != actual.end() && wanted != expected.end() && got->second == wanted->second;
    if (!same)
      failure << "\n  " << path << "\n    actual:   " << SideOf(actual, path)
              << "\n    expected: " << SideOf(expected, path);
  }
  return failure;
}

std::string DescribeAttributes(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return "unreadable";
  std::ostringstream text;
  text << "type " << (info.st_mode & S_IFMT) << " mode " << std::oct << (info.st_mode & 07777) << std::dec << " owner "
       << info.st_uid << ":" << info.st_gid;
  // Every path that is followed through a link touches its access time.
  if (!S_ISLNK(info.st_mode)) text << " accessed " << info.st_atim.tv_sec << "." << info.st_atim.tv_nsec;
  text << " modified " << info.st_mtim.tv_sec << "." << info.st_mtim.tv_nsec;
  std::string names(4096, '\0');
  const ssize_t size = llistxattr(path.c_str(), names.data(), names.size());
  std::vector<std::string> attributes;
  for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(&names[at])) + 1) {
    const std::string name = &names[at];
    if (name.rfind("user.", 0) != 0) continue;
    std::string value(4096, '\0');
    const ssize_t length = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    attributes.push_back(name + "=" + value.substr(0, length < 0 ? 0 : static_cast<size_t>(length)));
  }
  std::sort(attributes.begin(), attributes.end());
  for (const std::string& attribute : attributes) text << " " << attribute;
  return text.str();
}

TreeSnapshot SnapshotTreeWithAttributes(const std::string& root) {
  TreeSnapshot attributes;
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(root, ignored))
    if (!fs::is_directory(entry.symlink_status(ignored)))
      attributes[entry.path().lexically_relative(root).string()] = DescribeAttributes(entry.path().string());
  TreeSnapshot tree = SnapshotTree(root);
  for (const auto& [path, described] : attributes) tree[path] += "; " + described;
  return tree;
}

void SetAttributes(const std::string& path, const Attributes& attributes) {
  if (geteuid() == 0) lchown(path.c_str(), attributes.owner.first, attributes.owner.second);
  for (const auto& [name, value] : attributes.extended)
    lsetxattr(path.c_str(), ("user." + name).c_str(), value.data(), value.size(), 0);
  const timespec times[2] = {attributes.accessed, attributes.modified};
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

TreeSnapshot SnapshotTree(const std::string& root) {
  TreeSnapshot tree;
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(root, ignored)) {
    tree[entry.path().lexically_relative(root).string()] = Describe(entry.path().string());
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
