#include "staging/session_model.h"

#include "platform/path_syntax.h"

namespace {

bool HoldsOthers(const Occupant& occupant) {
  const FileIdentity::Kind kind = occupant.identity.kind;
  return (occupant.kind == Occupant::Kind::entry || occupant.kind == Occupant::Kind::movedCopy) &&
         (kind == FileIdentity::Kind::directory || kind == FileIdentity::Kind::link);
}

// `key` without its last component; empty at the root.
std::string ParentKey(const std::string& key) {
  const size_t separator = key.rfind(kPathSeparator);
  return separator == std::string::npos || separator == 0 ? std::string() : key.substr(0, separator);
}

// EntryKey(path), without a copy where that is `path` itself; else made in
// `storage`.
const std::string& KeyOf(const std::string& path, std::string& storage) {
  if (EntryKeyIsPath(path)) return path;
  storage = EntryKey(path);
  return storage;
}

bool IsBelow(const std::string& key, const std::string& directory) {
  return key.size() > directory.size() && key[directory.size()] == kPathSeparator &&
         key.compare(0, directory.size(), directory) == 0;
}

}  // namespace

Occupant Occupant::Before(const std::string& path, const FileIdentity& identity) {
  if (!identity.Exists()) return Absent();
  return {Kind::entry, identity, WithoutTrailingSeparators(path), false};
}

// Where nothing is above `key`, the nearest occupant is its own: `at` is
// left as it is.
const Occupant* SessionModel::Nearest(const std::string& key, std::string& at) const {
  const auto own = m_at.find(key);
  if (own != m_at.end()) return &own->second;
  if (m_containers.empty()) return nullptr;
  for (std::string above = ParentKey(key); !above.empty(); above = ParentKey(above)) {
    if (m_containers.count(above) == 0) continue;
    at = above;
    return &m_at.at(above);
  }
  return nullptr;
}

const Occupant& SessionModel::At(const std::string& path) const {
  static const Occupant kUnknown, kAbsent = Occupant::Absent();
  std::string storage;
  const std::string& key = KeyOf(path, storage);
  std::string at = key;
  const Occupant* nearest = Nearest(key, at);
  if (nearest == nullptr) return kUnknown;
  if (at == key) return *nearest;
  // What a directory holds is known only where it was put or looked at.
  return HoldsOthers(*nearest) ? kUnknown : kAbsent;
}

std::string SessionModel::OriginOf(const std::string& path) const {
  const std::string trimmed = WithoutTrailingSeparators(path);
  const std::string key = EntryKey(trimmed);
  std::string at = key;
  const Occupant* nearest = Nearest(key, at);
  if (nearest == nullptr) return trimmed;
  if (nearest->kind != Occupant::Kind::entry) return "";
  if (at == key) return nearest->origin;
  return HoldsOthers(*nearest) ? nearest->origin + trimmed.substr(at.size()) : "";
}

void SessionModel::Set(const std::string& key, Occupant occupant) {
  const bool container = HoldsOthers(occupant) || (occupant.kind == Occupant::Kind::absent && m_containers.count(key));
  if (container)
    m_containers.insert(key);
  else
    m_containers.erase(key);
  if (m_tracksChanges) m_changed.push_back(key);
  m_at[key] = std::move(occupant);
}

std::vector<std::pair<std::string, Occupant>> SessionModel::TakeBelow(const std::string& key) {
  std::vector<std::pair<std::string, Occupant>> below;
  if (m_containers.count(key) == 0) return below;
  for (auto entry = m_at.begin(); entry != m_at.end();) {
    if (!IsBelow(entry->first, key)) {
      ++entry;
      continue;
    }
    below.emplace_back(entry->first.substr(key.size()), std::move(entry->second));
    m_containers.erase(entry->first);
    if (m_tracksChanges) m_changed.push_back(entry->first);
    entry = m_at.erase(entry);
  }
  m_changedBelow = true;
  return below;
}

void SessionModel::Put(const std::string& path, Occupant occupant) {
  m_changed.clear();
  m_changedBelow = false;
  std::string storage;
  const std::string& key = KeyOf(path, storage);
  TakeBelow(key);
  Set(key, std::move(occupant));
}

void SessionModel::Move(const std::string& from, const std::string& to, bool acrossFileSystems, bool pristine,
                        const Occupant* found) {
  m_changed.clear();
  m_changedBelow = false;
  std::string fromStorage, toStorage;
  const std::string &fromKey = KeyOf(from, fromStorage), &toKey = KeyOf(to, toStorage);
  Occupant moving = found ? *found : At(from);  // a copy: `from` is set to nothing below
  if (acrossFileSystems && (moving.kind == Occupant::Kind::entry || moving.kind == Occupant::Kind::movedCopy)) {
    moving.kind = Occupant::Kind::movedCopy;
    moving.pristine = pristine;
  }
  const bool wasContainer = m_containers.count(fromKey) > 0;
  std::vector<std::pair<std::string, Occupant>> below = TakeBelow(fromKey);
  // What is left holds nothing, nor anything below it.
  if (wasContainer) m_containers.insert(fromKey);
  Set(fromKey, Occupant::Absent());
  TakeBelow(toKey);
  Set(toKey, std::move(moving));
  for (auto& [rest, occupant] : below) Set(toKey + rest, std::move(occupant));
}

void SessionModel::ForEachChild(const std::string& directory,
                                const std::function<void(const std::string&, const Occupant&)>& visit) const {
  const std::string key = EntryKey(directory);
  for (const auto& [below, occupant] : m_at)
    if (IsBelow(below, key) && below.find(kPathSeparator, key.size() + 1) == std::string::npos)
      visit(below.substr(key.size() + 1), occupant);
}

void SessionModel::Learn(const std::string& path, Occupant occupant) {
  std::string storage;
  const std::string& key = KeyOf(path, storage);
  if (HoldsOthers(occupant)) m_containers.insert(key);
  m_at[key] = std::move(occupant);
}
