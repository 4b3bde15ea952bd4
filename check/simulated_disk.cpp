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
          kIntoItself = 32, kFileNamedAsDirectory = 123, kNotRegular = 87;
#else
const char kSeparators[] = "/";
// A directory renamed below itself fails with EINVAL, which the launcher
// takes for a file system without RENAME_NOREPLACE; linking it instead then
// fails with EPERM. A file renamed to a name with a separator after it fails
// with ENOTDIR.
// A copy's source that is neither a regular file nor a directory (a FIFO, a
// device) is refused with EINVAL.
const int kNoEntry = ENOENT, kExists = EEXIST, kAccess = EACCES, kIsDirectory = EISDIR, kNotDirectory = ENOTDIR,
          kOtherVolume = EXDEV, kIntoItself = EPERM, kFileNamedAsDirectory = ENOTDIR, kNotRegular = EINVAL;
#endif

bool IsSeparator(char c) { return c != '\0' && std::strchr(kSeparators, c) != nullptr; }

// More links in a row than the system follows is none it follows at all.
constexpr int kMostLinks = 40;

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

// What a move takes of an entry: a symbolic link itself, on the file system
// that holds the link, whatever it leads to, or nothing at all.
EntryFacts AsMoved(EntryFacts facts) {
  if (!facts.link) return facts;
  facts.directory = facts.regular = false;
  facts.fileSystem = facts.ownFileSystem;
  return facts;
}

// Whether a rename of `source` into the directory `parent` stays on one file
// system, as far as what is there tells.
bool OnOneFileSystem(const EntryFacts& source, const EntryFacts& parent) {
  const EntryFacts moved = AsMoved(source);
  return !moved.exists || !parent.exists || moved.fileSystem == parent.fileSystem;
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

SimulatedDisk::Node SimulatedDisk::Find(const std::string& path, int linksFollowed) const {
  std::string storage;
  const std::string& key = KeyOf(path, storage);
  if (!m_directoriesChanged) {
    const auto node = m_nodes.find(key);
    if (node != m_nodes.end()) return node->second;
    return EndsWithSeparator(path) ? DiskNode(WithoutTrailingSeparators(path)) : DiskNode(path);
  }
  // The nearest of the path itself and its parents that a step changed, or
  // that is a link, which leads where it leads now.
  const std::string trimmed = WithoutTrailingSeparators(path);
  for (std::string at = key;;) {
    const auto node = m_nodes.find(at);
    const bool above = at != key;
    if (node != m_nodes.end()) {
      if (!above) return node->second;
      if (!node->second.exists) return Node{};
      if (node->second.origin->second.facts.link && linksFollowed < kMostLinks)
        return Through(node->second, at, trimmed.substr(at.size()), linksFollowed);
      Node below = DiskNode(node->second.origin->first + trimmed.substr(at.size()));
      below.putBy = node->second.putBy;
      return below;
    }
    if (above && linksFollowed < kMostLinks) {
      const Node onDisk = DiskNode(at);
      if (onDisk.exists && onDisk.origin->second.facts.link)
        return Through(onDisk, at, trimmed.substr(at.size()), linksFollowed);
    }
    const std::string parent = Parent(at);
    if (parent == at) break;
    at = parent;
  }
  return DiskNode(trimmed);
}

SimulatedDisk::Node SimulatedDisk::Through(const Node& link, const std::string& at, const std::string& rest,
                                           int linksFollowed) const {
  const std::string target = LinkTarget(link, at);
  if (target.empty()) return DiskNode(link.origin->first + rest);
  return Find(target + rest, linksFollowed + 1);
}

EntryFacts SimulatedDisk::FactsAt(const std::string& path) const { return FactsOf(Find(path), path); }

std::string SimulatedDisk::LinkTarget(const Node& node, const std::string& path) const {
  const std::string text = LinkText(node.origin->first);
  if (text.empty() || IsSeparator(text[0])) return text;
  // A relative link leads from where it is now.
  return Parent(WithoutTrailingSeparators(path)) + "/" + text;
}

EntryFacts SimulatedDisk::FactsOf(const Node& node, const std::string& path, int linksFollowed) const {
  if (!node.exists) return EntryFacts{};
  EntryFacts facts = node.origin->second.facts;
  if (facts.link && !node.copiedThroughLink) {
    const std::string target = LinkTarget(node, path);
    const EntryFacts led = linksFollowed < kMostLinks && !target.empty()
                               ? FactsOf(Find(target, linksFollowed + 1), target, linksFollowed + 1)
                               : EntryFacts{};
    facts.directory = led.directory;
    facts.regular = led.regular;
    facts.fileSystem = led.fileSystem;
    facts.dangling = !led.exists;
  }
  // A name with a separator after it names a directory or nothing.
  if (EndsWithSeparator(path) && !facts.directory) return EntryFacts{};
  if (node.copiedThroughLink) facts.link = false;
  if (node.madeOn != 0) {
    facts.ownFileSystem = node.madeOn;
    if (!facts.link) facts.fileSystem = node.madeOn;
  }
  return facts;
}

std::string SimulatedDisk::OriginOf(const std::string& path) const {
  const Node node = Find(path);
  return node.exists ? node.origin->first : "";
}

std::vector<std::map<std::string, SimulatedDisk::Node>::iterator> SimulatedDisk::Below(const std::string& key) {
  std::vector<std::map<std::string, Node>::iterator> below;
  for (const char* separator = kSeparators; *separator; ++separator) {
    // The root's key ends with its separator already.
    const std::string prefix = EndsWithSeparator(key) ? key : key + *separator;
    for (auto node = m_nodes.lower_bound(prefix);
         node != m_nodes.end() && node->first.compare(0, prefix.size(), prefix) == 0; ++node)
      if (node->first != key) below.push_back(node);
    if (EndsWithSeparator(key)) break;
  }
  return below;
}

void SimulatedDisk::Place(const std::string& path, Node node) {
  const std::string key = Key(path);
  // What an earlier step put below a directory goes with it.
  for (const auto& below : Below(key)) m_nodes.erase(below);
  m_nodes.insert_or_assign(key, std::move(node));
}

int SimulatedDisk::Create(const std::string& from, const std::string& to, CopyOf what) {
  const StepEnds ends = EndsOf(from, to);
  const Node& sourceNode = ends.source;
  const EntryFacts source = what == CopyOf::entry ? AsMoved(ends.sourceFacts) : ends.sourceFacts;
  const EntryFacts& parent = ends.parentFacts;
  if (!source.exists || (what == CopyOf::target && source.dangling)) return kNoEntry;
  if (source.directory) return kIsDirectory;
  // A link is copied as a link: neither read nor looked into.
  if (!source.link || what == CopyOf::target) {
    if (!Permits(sourceNode, Permission::read)) return kAccess;
    if (!source.regular) return kNotRegular;
  }
  if (Exists(to)) return kExists;
  if (!parent.exists) return kNoEntry;
  if (!parent.directory) return kNotDirectory;
  // A copy to a name with a separator after it is made in the directory of
  // that name, where there is none.
  if (EndsWithSeparator(to)) return FactsAt(WithoutTrailingSeparators(to)).exists ? kNotDirectory : kNoEntry;
  if (!Permits(ends.parent, Permission::write)) return kAccess;
  Place(to, Node{true, sourceNode.origin, ++m_operations, parent.fileSystem, what == CopyOf::target});
  return 0;
}

int SimulatedDisk::RenameNoReplace(const std::string& from, const std::string& to) {
  const StepEnds ends = EndsOf(from, to);
  const Node& moved = ends.source;
  const EntryFacts source = AsMoved(ends.sourceFacts);
  const EntryFacts& parent = ends.parentFacts;
  ++m_renames;
  if (!OnOneFileSystem(source, parent)) ++m_renamesAcross;
  // Linux tells two file systems apart before it looks for the source.
  if (!source.exists) return OnOneFileSystem(FactsAt(Parent(from)), parent) ? kNoEntry : kOtherVolume;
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
  // Paths lead through a moved directory, and through a moved link.
  if (source.directory || source.link) m_directoriesChanged = true;
  // Nodes below a moved directory move with it.
  std::map<std::string, Node> below;
  for (const auto& node : Below(fromKey)) {
    below[toKey + node->first.substr(fromKey.size())] = node->second;
    m_nodes.erase(node);
  }
  Place(from, Node{});
  Place(to, Node{true, moved.origin, ++m_operations, moved.madeOn, moved.copiedThroughLink});
  m_nodes.insert(below.begin(), below.end());
  return 0;
}

int SimulatedDisk::CopyNoReplace(const std::string& from, const std::string& to) {
  return Create(from, to, CopyOf::target);
}

int SimulatedDisk::CopyForMove(const std::string& from, const std::string& to) {
  return Create(from, to, CopyOf::entry);
}

int SimulatedDisk::Remove(const std::string& path) {
  // A link goes itself, whatever it leads to.
  const EntryFacts entry = AsMoved(FactsAt(path));
  if (!entry.exists) return kNoEntry;
  if (entry.directory) return kIsDirectory;
  if (!PermitsAt(Parent(path), Permission::write)) return kAccess;
  Place(path, Node{});
  return 0;
}

std::vector<std::string> SimulatedDisk::EntryNames(const std::string& directory) {
  const Node node = Find(directory);
  // A link lists where it leads now.
  if (node.exists && node.origin->second.facts.link && !node.copiedThroughLink) {
    const std::string target = LinkTarget(node, directory);
    if (!target.empty() && target != WithoutTrailingSeparators(directory)) return EntryNames(target);
  }
  std::set<std::string> names;
  if (node.exists)
    for (const std::string& name : m_disk.EntryNames(node.origin->first)) names.insert(name);
  // The names of the listing as the steps left them. Keys fold letter case
  // only where the file system does, and then the disk's names are kept.
  const std::string key = Key(directory);
  for (const auto& child : Below(key)) {
    const size_t nameStart = EndsWithSeparator(key) ? key.size() : key.size() + 1;
    if (child->first.find_first_of(kSeparators, nameStart) != std::string::npos) continue;
    const std::string name = NameOf(child->first);
    for (auto known = names.begin(); known != names.end();)
      known = Key(*known) == Key(name) ? names.erase(known) : std::next(known);
    if (child->second.exists) names.insert(name);
  }
  return {names.begin(), names.end()};
}
