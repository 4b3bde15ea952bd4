#include "check/simulated_disk.h"

#include <cerrno>
#include <cstring>
#include <set>

#include "platform/long_names.h"
#include "platform/path_syntax.h"
#include "script/disk_names.h"

namespace {

#ifdef _WIN32
const char kSeparators[] = "\\/";
// The errors the Windows calls give for the same states.
const int kNoEntry = 2, kExists = 80, kAccess = 5, kIsDirectory = 5, kNotDirectory = 3, kOtherVolume = 17,
          kIntoItself = 32, kFileNamedAsDirectory = 123;
#else
const char kSeparators[] = "/";
// A directory renamed below itself fails with EINVAL, which the launcher
// takes for a file system without RENAME_NOREPLACE; linking it instead then
// fails with EPERM. A file renamed to a name with a separator after it fails
// with ENOTDIR.
const int kNoEntry = ENOENT, kExists = EEXIST, kAccess = EACCES, kIsDirectory = EISDIR, kNotDirectory = ENOTDIR,
          kOtherVolume = EXDEV, kIntoItself = EPERM, kFileNamedAsDirectory = ENOTDIR;
#endif

bool IsSeparator(char c) { return c != '\0' && std::strchr(kSeparators, c) != nullptr; }

bool EndsWithSeparator(const std::string& path) { return !path.empty() && IsSeparator(path.back()); }

// Where the file system matches names without regard to letter case, so does
// the simulation.
std::string Key(const std::string& path) {
  std::string key = WithoutTrailingSeparators(path);
  if (FileSystemMatchesNames()) return FoldedAscii(std::move(key));
  return key;
}

// Key(path) without a copy where it is the path itself, as for most paths on
// Linux; else made in `storage`.
const std::string& KeyOf(const std::string& path, std::string& storage) {
  if (!FileSystemMatchesNames() && !EndsWithSeparator(path)) return path;
  storage = Key(path);
  return storage;
}

std::string Parent(const std::string& path) {
  size_t end = path.size();
  while (end > 1 && IsSeparator(path[end - 1])) --end;
  const size_t separator = path.find_last_of(kSeparators, end - 1);
  if (end == 0 || separator == std::string::npos) return path.substr(0, end);
  return path.substr(0, separator == 0 || path[separator - 1] == ':' ? separator + 1 : separator);
}

// Whether a rename of `source` into the directory `parent` stays on one file
// system, as far as what is there tells.
bool OnOneFileSystem(const EntryFacts& source, const EntryFacts& parent) {
  return !source.exists || !parent.exists || source.fileSystem == parent.fileSystem;
}

std::string NameOf(const std::string& path) {
  const std::string trimmed = WithoutTrailingSeparators(path);
  return trimmed.substr(trimmed.find_last_of(kSeparators) + 1);
}

}  // namespace

std::string SimulatedDisk::ParentOf(const std::string& path) { return Parent(path); }
std::string SimulatedDisk::NameOf(const std::string& path) { return ::NameOf(path); }

bool SimulatedDisk::OneFileSystem(const std::string& from, const std::string& to) const {
  const StepEnds ends = EndsOf(from, to);
  return OnOneFileSystem(ends.sourceFacts, ends.parentFacts);
}

SimulatedDisk::StepEnds SimulatedDisk::EndsOf(const std::string& from, const std::string& to) const {
  const std::string parentPath = Parent(to);
  StepEnds ends{Find(from), Find(parentPath), {}, {}};
  ends.sourceFacts = FactsOf(ends.source, from);
  ends.parentFacts = FactsOf(ends.parent, parentPath);
  return ends;
}

bool SimulatedDisk::PermitsAt(const std::string& path, Permission permission) const {
  return Permits(Find(path), permission);
}

bool SimulatedDisk::Permits(const Node& node, Permission permission) const {
  return node.exists && m_disk.Permits(*node.origin, permission);
}

SimulatedDisk::Node SimulatedDisk::DiskNode(const std::string& path) const {
  RememberedDisk::Known& entry = m_disk.Remembered(path);
  return Node{entry.second.facts.exists, &entry, 0};
}

SimulatedDisk::Node SimulatedDisk::Find(const std::string& path) const {
  std::string storage;
  const std::string& key = KeyOf(path, storage);
  if (!m_directoriesChanged) {
    const auto node = m_nodes.find(key);
    if (node != m_nodes.end()) return node->second;
    return EndsWithSeparator(path) ? DiskNode(WithoutTrailingSeparators(path)) : DiskNode(path);
  }
  // The nearest of the path itself and its parents that a step changed.
  for (std::string at = key;;) {
    const auto node = m_nodes.find(at);
    if (node != m_nodes.end()) {
      if (at == key || !node->second.exists) return at == key ? node->second : Node{};
      Node below = DiskNode(node->second.origin->first + WithoutTrailingSeparators(path).substr(at.size()));
      below.putBy = node->second.putBy;
      return below;
    }
    const std::string parent = Parent(at);
    if (parent == at) break;
    at = parent;
  }
  return DiskNode(WithoutTrailingSeparators(path));
}

EntryFacts SimulatedDisk::FactsAt(const std::string& path) const { return FactsOf(Find(path), path); }

EntryFacts SimulatedDisk::FactsOf(const Node& node, const std::string& path) const {
  if (!node.exists) return EntryFacts{};
  const EntryFacts& facts = node.origin->second.facts;
  // A name with a separator after it names a directory or nothing.
  return EndsWithSeparator(path) && !facts.directory ? EntryFacts{} : facts;
}

std::string SimulatedDisk::OriginOf(const std::string& path) const {
  const Node node = Find(path);
  return node.exists ? node.origin->first : "";
}

void SimulatedDisk::Place(const std::string& path, Node node) {
  const auto placed = m_nodes.insert_or_assign(Key(path), std::move(node)).first;
  // What an earlier step put below a directory goes with it.
  for (auto below = std::next(placed); below != m_nodes.end() && IsInsideDirectory(below->first, placed->first);)
    below = m_nodes.erase(below);
}

int SimulatedDisk::Create(const std::string& from, const std::string& to, bool directoryAllowed) {
  const StepEnds ends = EndsOf(from, to);
  const Node& sourceNode = ends.source;
  const EntryFacts &source = ends.sourceFacts, &parent = ends.parentFacts;
  if (!source.exists) return kNoEntry;
  if (source.directory && !directoryAllowed) return kIsDirectory;
  if (!source.directory && !Permits(sourceNode, Permission::read)) return kAccess;
  if (Exists(to)) return kExists;
  if (!parent.exists) return kNoEntry;
  if (!parent.directory) return kNotDirectory;
  // A copy to a name with a separator after it is made in the directory of
  // that name, where there is none.
  if (EndsWithSeparator(to)) return FactsAt(WithoutTrailingSeparators(to)).exists ? kNotDirectory : kNoEntry;
  if (!Permits(ends.parent, Permission::write)) return kAccess;
  Place(to, Node{true, sourceNode.origin, ++m_operations});
  return 0;
}

int SimulatedDisk::RenameNoReplace(const std::string& from, const std::string& to) {
  const StepEnds ends = EndsOf(from, to);
  const Node& moved = ends.source;
  const EntryFacts &source = ends.sourceFacts, &parent = ends.parentFacts;
  ++m_renames;
  if (!OnOneFileSystem(source, parent)) ++m_renamesAcross;
  if (!source.exists) return kNoEntry;
  // A separator after the name takes nothing from what it names.
  if (EndsWithSeparator(to) ? Exists(WithoutTrailingSeparators(to)) : Exists(to)) return kExists;
  if (!parent.exists) return kNoEntry;
  if (!parent.directory) return kNotDirectory;
  if (source.fileSystem != parent.fileSystem) return kOtherVolume;
  if (!source.directory && EndsWithSeparator(to)) return kFileNamedAsDirectory;
  std::string fromStorage, toStorage;
  const std::string &fromKey = KeyOf(from, fromStorage), &toKey = KeyOf(to, toStorage);
  if (IsInsideDirectory(toKey, fromKey)) return kIntoItself;
  if (!Permits(ends.parent, Permission::write) || !PermitsAt(Parent(from), Permission::write)) return kAccess;
  if (source.directory) m_directoriesChanged = true;
  // Nodes below a moved directory move with it.
  std::map<std::string, Node> below;
  for (auto node = m_nodes.upper_bound(fromKey); node != m_nodes.end() && IsInsideDirectory(node->first, fromKey);) {
    below[toKey + node->first.substr(fromKey.size())] = node->second;
    node = m_nodes.erase(node);
  }
  Place(from, Node{});
  Place(to, Node{true, moved.origin, ++m_operations});
  m_nodes.insert(below.begin(), below.end());
  return 0;
}

int SimulatedDisk::CopyNoReplace(const std::string& from, const std::string& to) { return Create(from, to, false); }

int SimulatedDisk::CopyForMove(const std::string& from, const std::string& to) { return Create(from, to, false); }

int SimulatedDisk::Remove(const std::string& path) {
  const EntryFacts entry = FactsAt(path);
  if (!entry.exists) return kNoEntry;
  if (entry.directory) return kIsDirectory;
  if (!PermitsAt(Parent(path), Permission::write)) return kAccess;
  Place(path, Node{});
  return 0;
}

std::vector<std::string> SimulatedDisk::EntryNames(const std::string& directory) {
  const Node node = Find(directory);
  std::set<std::string> names;
  if (node.exists)
    for (const std::string& name : m_disk.EntryNames(node.origin->first)) names.insert(name);
  // The names of the listing as the steps left them. Keys fold letter case
  // only where the file system does, and then the disk's names are kept.
  const std::string key = Key(directory);
  for (auto child = m_nodes.upper_bound(key); child != m_nodes.end() && IsInsideDirectory(child->first, key); ++child) {
    if (child->first.find_first_of(kSeparators, key.size() + 1) != std::string::npos) continue;
    const std::string name = NameOf(child->first);
    for (auto known = names.begin(); known != names.end();)
      known = Key(*known) == Key(name) ? names.erase(known) : std::next(known);
    if (child->second.exists) names.insert(name);
  }
  return {names.begin(), names.end()};
}
