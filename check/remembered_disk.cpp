#include "check/remembered_disk.h"

const EntryFacts& RememberedDisk::Remembered(const std::string& path) {
  auto known = m_facts.find(path);
  if (known == m_facts.end()) known = m_facts.emplace(path, FactsOf(path)).first;
  return known->second;
}
