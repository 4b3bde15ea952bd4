#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/disk_view.h"

// The disk as the check reads it: it does not change while a check runs
// (until a restore, after which a new one is made), so what it says of an
// entry is asked once. Judging the leftovers, planning and simulating the
// steps all ask of the same files.
class RememberedDisk : public DiskView {
 public:
  std::vector<std::string> EntryNames(const std::string& directory) override {
    return RealDisk().EntryNames(directory);
  }
  bool Exists(const std::string& path) override { return Remembered(path).exists; }
  EntryFacts Facts(const std::string& path) override { return Remembered(path); }

  // The same, kept for as long as this lives.
  const EntryFacts& Remembered(const std::string& path);

 private:
  std::unordered_map<std::string, EntryFacts> m_facts;
};
