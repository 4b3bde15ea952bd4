#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/disk_view.h"

// The disk as the check reads it: it does not change while a check runs
// (until a restore, after which a new one is made), so what it says of an
// entry is asked once. Planning and simulating the steps all ask of the
// same files.
class RememberedDisk : public DiskView {
 public:
  // What was asked of one entry: its facts, and what this process may do
  // with it, asked on first need.
  struct Entry {
    EntryFacts facts;
    signed char permits[3] = {-1, -1, -1};  // per Permission: 1 or 0 once asked
  };
  // An entry under its path. It stays where it is for as long as this lives.
  using Known = std::pair<const std::string, Entry>;

  std::vector<std::string> EntryNames(const std::string& directory) override {
    return RealDisk().EntryNames(directory);
  }
  bool Exists(const std::string& path) override { return Remembered(path).second.facts.exists; }
  EntryFacts Facts(const std::string& path) override { return Remembered(path).second.facts; }

  // The entry at `path`, asked of the disk on first use.
  Known& Remembered(const std::string& path);
  // Whether this process may do `permission` with `entry`.
  bool Permits(Known& entry, Permission permission);

 private:
  std::unordered_map<std::string, Entry> m_entries;
};
