#pragma once

#include <map>
#include <set>
#include <string>

// The disk as it would be after some staging steps, without touching it:
// what the steps created and removed, over what is really there.
class PlannedDisk {
 public:
  bool Exists(const std::string& path) const;
  // The step (numbered from 1) that put a file at `path` or at a name that
  // differs from it only in ASCII letter case; 0 when none did.
  int PutBy(const std::string& path) const;

  void Move(const std::string& from, const std::string& to, int step);
  void Copy(const std::string& to, int step);

 private:
  std::set<std::string> m_removed;
  std::map<std::string, int> m_created;  // keyed by the lower-case path
  std::set<std::string> m_createdExactly;
};

// True when something (even a dangling link) is at `path` on disk.
bool OnDisk(const std::string& path);
// The directory part of an absolute path.
std::string ParentDirectory(const std::string& path);
