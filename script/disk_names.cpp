#include "script/disk_names.h"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

unsigned char AsciiLower(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

bool LessIgnoringAsciiCase(const std::string& left, const std::string& right) {
  return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                      [](char l, char r) { return AsciiLower(l) < AsciiLower(r); });
}

// The names in `directory`, without "." and "..", ordered without regard to
// ASCII letter case so that a name's case variants can be found by bisection.
std::vector<std::string> ReadListing(const std::string& directory) {
  std::vector<std::string> entries;
  std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(directory.c_str()), closedir);
  if (!stream) return entries;
  while (const dirent* entry = readdir(stream.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") entries.push_back(name);
  }
  std::sort(entries.begin(), entries.end(), LessIgnoringAsciiCase);
  return entries;
}

// lstat, so that a dangling symbolic link still counts as an existing name.
bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::string JoinPrefix(const std::vector<std::string>& components, size_t count) {
  std::string path;
  for (size_t i = 0; i < count; ++i) path.append("/").append(components[i]);
  return path;
}

// How many leading components exist as written. Searched from the end:
// usually the whole path or all but its last component exists.
size_t ExistingPrefixLength(const std::vector<std::string>& components) {
  std::string path = JoinPrefix(components, components.size());
  for (size_t count = components.size(); count > 0; --count) {
    if (Exists(path)) return count;
    path.resize(path.size() - components[count - 1].size() - 1);
  }
  return 0;
}

// The one entry of `entries` (ordered as ReadListing orders them) that equals
// `name` without regard to ASCII letter case; nullptr for none or several.
const std::string* SingleCaseVariant(const std::vector<std::string>& entries, const std::string& name) {
  const auto range = std::equal_range(entries.begin(), entries.end(), name, LessIgnoringAsciiCase);
  return range.second - range.first == 1 ? &*range.first : nullptr;
}

// `name` itself when the listing holds it, else its single case variant;
// nullptr for none or several.
const std::string* NameOnDisk(const std::vector<std::string>& entries, const std::string& name) {
  const auto range = std::equal_range(entries.begin(), entries.end(), name, LessIgnoringAsciiCase);
  for (auto entry = range.first; entry != range.second; ++entry)
    if (*entry == name) return &*entry;
  return range.second - range.first == 1 ? &*range.first : nullptr;
}

}  // namespace

const std::vector<std::string>& DiskNameCache::Entries(const std::string& directory) {
  const auto [listing, added] = m_listings.try_emplace(directory);
  if (added) listing->second = ReadListing(directory);
  return listing->second;
}

const DiskNameCache::Directory* DiskNameCache::KnownDirectory(const std::string& written) const {
  auto known = m_directories.find(written);
  return known == m_directories.end() ? nullptr : &known->second;
}

void DiskNameCache::RememberDirectory(const std::string& written, Directory onDisk) {
  m_directories[written] = std::move(onDisk);
}

namespace {

// Resolves every component in place; false when one had no single match, in
// which case it and the rest stay as written.
bool ResolveComponents(std::vector<std::string>& components, DiskNameCache& names) {
  const size_t existing = ExistingPrefixLength(components);
  std::string directory = JoinPrefix(components, existing);
  for (size_t i = existing; i < components.size(); ++i) {
    if (i > existing && Exists(directory + "/" + components[i])) {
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

void UseOnDiskNames(std::vector<std::string>& components, DiskNameCache& names) {
  if (components.empty()) return;
  std::string last = components.back();
  components.pop_back();

  const std::string written = JoinPrefix(components, components.size());
  const DiskNameCache::Directory* directory = names.KnownDirectory(written);
  if (directory == nullptr) {
    DiskNameCache::Directory found{components, false};
    found.complete = ResolveComponents(found.components, names);
    names.RememberDirectory(written, std::move(found));
    directory = names.KnownDirectory(written);
  }
  components = directory->components;
  if (directory->complete) {
    // The listing, read once, answers for every file of the directory; a
    // file that appears later (staged into place, say) keeps its name as
    // written, which is the name it was staged under.
    const std::string path = JoinPrefix(components, components.size());
    const std::string* onDisk = NameOnDisk(names.Entries(path.empty() ? "/" : path), last);
    if (onDisk != nullptr) last = *onDisk;
  }
  components.push_back(last);
}
