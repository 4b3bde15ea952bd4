#include "check/remembered_disk.h"

RememberedDisk::Known& RememberedDisk::Remembered(const std::string& path) {
  auto known = m_entries.find(path);
  if (known == m_entries.end()) known = m_entries.emplace(path, Entry{FactsOf(path)}).first;
  return *known;
}

bool RememberedDisk::Permits(Known& entry, Permission permission) {
  if (permission == Permission::read && entry.second.facts.ownerReads) return true;
  signed char& known = entry.second.permits[static_cast<size_t>(permission)];
  if (known < 0) known = ::Permits(entry.first, permission) ? 1 : 0;
  return known == 1;
}
