#include "script/disk_names.h"

#include <algorithm>
#include <memory>

#include "platform/path_syntax.h"
#include "script/ascii_case.h"

namespace {

// The entries of `entries` that equal `name` without regard to ASCII letter
// case.
std::pair<Listing::const_iterator, Listing::const_iterator> CaseVariants(const Listing& entries,
                                                                         const std::string& name) {
  return entries.equal_range(ListingOrder::CaseBlind{name});
}

// Whether a range of CaseVariants holds exactly one name.
bool IsSingle(const std::pair<Listing::const_iterator, Listing::const_iterator>& range) {
  return range.first != range.second && std::next(range.first) == range.second;
}

// The names in `directory`, without "." and "..".
Listing ReadListing(DiskView& view, const std::string& directory) {
  std::vector<std::string> entries = view.EntryNames(directory);
  return Listing(std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
}

// How many leading components exist as written. Searched from the end:
// usually the whole path or all but its last component exists.
size_t ExistingPrefixLength(const std::vector<std::string>& components, const DiskNameCache& names) {
  std::string path = DirectoryKey(components);
  for (size_t count = components.size(); count > 0; --count) {
    if (names.Exists(path)) return count;
    path.resize(path.size() - components[count - 1].size() - 1);
  }
  return 0;
}

// The one entry of `entries` that equals `name` without regard to ASCII
// letter case; nullptr for none or several.
const std::string* SingleCaseVariant(const Listing& entries, const std::string& name) {
  const auto range = CaseVariants(entries, name);
  return IsSingle(range) ? &*range.first : nullptr;
}

// `name` itself when the listing holds it, else its single case variant;
// nullptr for none or several.
const std::string* NameOnDisk(const Listing& entries, const std::string& name) {
  const auto range = CaseVariants(entries, name);
  for (auto entry = range.first; entry != range.second; ++entry)
    if (*entry == name) return &*entry;
  return IsSingle(range) ? &*range.first : nullptr;
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Adds `path` and every directory above it, down to the root ("" and "/").
void AddWithEveryParent(std::string path, std::unordered_set<std::string>& paths) {
  while (paths.insert(path).second && !path.empty()) {
    const size_t slash = path.rfind('/');
    path.resize(slash == std::string::npos ? 0 : slash);
  }
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::string DirectoryKey(const std::vector<std::string>& components, size_t count) {
  size_t length = 0;
  for (size_t i = 0; i < count; ++i) length += components[i].size() + 1;
  std::string path;
  path.reserve(length);
  for (size_t i = 0; i < count; ++i) path.append(1, '/').append(components[i]);
  return path;
}

const Listing& DiskNameCache::Entries(const std::string& directory) {
  const auto [listing, added] = m_listings.try_emplace(directory);
  if (added) {
    listing->second = ReadListing(*m_view, directory);
    AddWithEveryParent(FoldedAscii(directory), m_readAtOrBelow);
  }
  return listing->second;
}

const DiskNameCache::Directory* DiskNameCache::KnownDirectory(const std::string& written) const {
  auto known = m_directories.find(written);
  return known == m_directories.end() ? nullptr : &known->second;
}

const std::string* DiskNameCache::KeyOfWrittenDirectory(const std::string& baseAndText) const {
  auto known = m_keysOfWrittenDirectories.find(baseAndText);
  return known == m_keysOfWrittenDirectories.end() ? nullptr : &known->second;
}

void DiskNameCache::RememberKeyOfWrittenDirectory(std::string baseAndText, std::string written) {
  m_keysOfWrittenDirectories.emplace(std::move(baseAndText), std::move(written));
}

void DiskNameCache::RememberDirectory(const std::string& written, Directory onDisk) {
  m_directories[written] = std::move(onDisk);
  const auto folded = m_directoriesByFoldedKey.emplace(FoldedAscii(written), written).first;
  AddWithEveryParent(folded->first, m_readAtOrBelow);
}

Listing* DiskNameCache::ListingAfterChange(const std::string& changed, std::string& name) {
  std::string storage;
  const bool trailing = changed.size() > 1 && changed.back() == '/';
  const std::string& path = trailing ? (storage = WithoutTrailingSeparators(changed)) : changed;
  Forget(path);
  name = NameOf(path);
  const auto listing = m_listings.find(ParentOf(path));
  return listing == m_listings.end() ? nullptr : &listing->second;
}

void DiskNameCache::NoteCreated(const std::string& created) {
  std::string name;
  Listing* entries = ListingAfterChange(created, name);
  if (entries) entries->insert(std::move(name));
}

void DiskNameCache::NoteRemoved(const std::string& removed) {
  std::string name;
  Listing* entries = ListingAfterChange(removed, name);
  if (entries) entries->erase(name);
}

// Only what leads through the changed name can have changed: a directory
// resolved through it was found by matching its name without regard to case,
// so its key, in lower case, starts with the changed path in lower case.
void DiskNameCache::Forget(const std::string& path) {
  const std::string folded = FoldedAscii(path);
  // Rare: a directory the run has read, or one above it, changed.
  if (m_readAtOrBelow.count(folded) == 0) return;
  const std::string below = path + "/";
  for (auto listing = m_listings.begin(); listing != m_listings.end();) {
    if (listing->first == path || StartsWith(listing->first, below))
      listing = m_listings.erase(listing);
    else
      ++listing;
  }
  for (auto known = m_directoriesByFoldedKey.lower_bound({folded, ""});
       known != m_directoriesByFoldedKey.end() && StartsWith(known->first, folded);) {
    const std::string& key = known->first;
    if (key.size() == folded.size() || key[folded.size()] == '/') {
      m_directories.erase(known->second);
      known = m_directoriesByFoldedKey.erase(known);
    } else {
      ++known;
    }
  }
}

namespace {

// Resolves every component in place; false when one had no single match, in
// which case it and the rest stay as written.
bool ResolveComponents(std::vector<std::string>& components, DiskNameCache& names) {
  const size_t existing = ExistingPrefixLength(components, names);
  std::string directory = DirectoryKey(components, existing);
  for (size_t i = existing; i < components.size(); ++i) {
    if (i > existing && names.Exists(directory + "/" + components[i])) {
      directory.append("/").append(components[i]);
      continue;
    }
    const std::string* onDisk = SingleCaseVariant(names.Entries(directory.empty() ? "/" : directory), components[i]);
    if (onDisk == nullptr) return false;
    components[i] = *onDisk;
    directory.append("/").append(*onDisk);
  }
  return true;
}

}  // namespace

std::string OnDiskPath(const std::string& path, DiskNameCache& names) {
  if (path.empty() || path[0] != '/') return path;
  // Each step of a session names a file in a directory found before, with
  // the names it has on disk: that takes one look at its listing.
  const size_t slash = path.rfind('/');
  const std::string directory = path.substr(0, slash);
  const DiskNameCache::Directory* known = names.KnownDirectory(directory);
  if (slash + 1 < path.size() && known && known->complete && known->path == directory) {
    const std::string* onDisk = NameOnDisk(names.Entries(directory.empty() ? "/" : directory), path.substr(slash + 1));
    return onDisk ? directory + "/" + *onDisk : path;
  }
  std::vector<std::string> components;
  size_t start = 1;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) components.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  UseOnDiskNames(components, names);
  std::string onDisk = DirectoryKey(components);
  if (onDisk.empty() || path.back() == '/') onDisk += '/';
  return onDisk;
}

bool MatchesSeveralEntries(const std::string& onDisk, DiskNameCache& names) {
  const std::string path = WithoutTrailingSeparators(onDisk);
  if (path.size() < 2) return false;
  const auto range = CaseVariants(names.Entries(ParentOf(path)), NameOf(path));
  // The listing answers most calls; the disk only the rare ones it cannot.
  return range.first != range.second && !IsSingle(range) && !names.Exists(path);
}

bool OnDiskPathInKnownDirectory(const std::string& written, const std::string& name, DiskNameCache& names,
                                std::string& onDisk) {
  const DiskNameCache::Directory* directory = names.KnownDirectory(written);
  if (directory == nullptr) return false;
  const std::string* found =
      directory->complete ? NameOnDisk(names.Entries(directory->path.empty() ? "/" : directory->path), name) : nullptr;
  const std::string& last = found ? *found : name;
  onDisk.reserve(directory->path.size() + 1 + last.size());
  onDisk.assign(directory->path).append(1, '/').append(last);
  return true;
}

void UseOnDiskNames(std::vector<std::string>& components, DiskNameCache& names) {
  if (components.empty()) return;
  std::string last = std::move(components.back());
  components.pop_back();

  const std::string written = DirectoryKey(components);
  const DiskNameCache::Directory* directory = names.KnownDirectory(written);
  if (directory == nullptr) {
    DiskNameCache::Directory found{components, false, {}};
    found.complete = ResolveComponents(found.components, names);
    found.path = DirectoryKey(found.components);
    names.RememberDirectory(written, std::move(found));
    directory = names.KnownDirectory(written);
  }
  components.assign(directory->components.begin(), directory->components.end());
  if (directory->complete) {
    // The listing, read once and told of what the session has done since,
    // answers for every file of the directory.
    const std::string* onDisk = NameOnDisk(names.Entries(directory->path.empty() ? "/" : directory->path), last);
    if (onDisk != nullptr) last = *onDisk;
  }
  components.push_back(std::move(last));
}
