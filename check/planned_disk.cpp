#include "check/planned_disk.h"

#include <sys/stat.h>

namespace {

std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

bool OnDisk(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::string ParentDirectory(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

bool PlannedDisk::Exists(const std::string& path) const {
  if (m_createdExactly.count(path)) return true;
  return !m_removed.count(path) && OnDisk(path);
}

int PlannedDisk::PutBy(const std::string& path) const {
  const auto created = m_created.find(AsciiLower(path));
  if (created == m_created.end()) return 0;
  // Removed again by a later move: nothing of the plan's is there any more.
  return m_removed.count(path) ? 0 : created->second;
}

void PlannedDisk::Move(const std::string& from, const std::string& to, int step) {
  m_createdExactly.erase(from);
  m_created.erase(AsciiLower(from));
  m_removed.insert(from);
  Copy(to, step);
}

void PlannedDisk::Copy(const std::string& to, int step) {
  m_removed.erase(to);
  m_createdExactly.insert(to);
  m_created[AsciiLower(to)] = step;
}
