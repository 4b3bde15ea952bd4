#include "tests/e2e/differential_model.h"

#include <cctype>
#include <utility>

std::string Folded(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Join(const std::string& directory, const std::string& name) {
  return directory.empty() ? name : directory + "/" + name;
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool IsBelow(const std::string& path, const std::string& directory) {
  return path.size() > directory.size() && path.compare(0, directory.size(), directory) == 0 &&
         path[directory.size()] == '/';
}

bool ScenarioModel::Taken(Side side, const std::string& path) const {
  if (!m_trees.count(side)) return false;
  for (const auto& [known, kind] : m_trees.at(side))
    if (Folded(known) == Folded(path)) return true;
  return false;
}

std::vector<std::string> ScenarioModel::Paths(Side side, LaidEntry::Kind kind) const {
  std::vector<std::string> paths;
  if (m_trees.count(side))
    for (const auto& [path, known] : m_trees.at(side))
      if (known == kind) paths.push_back(path);
  return paths;
}

std::vector<std::string> ScenarioModel::Entries(Side side) const {
  std::vector<std::string> paths;
  if (m_trees.count(side))
    for (const auto& [path, kind] : m_trees.at(side))
      if (!path.empty()) paths.push_back(path);
  return paths;
}

void ScenarioModel::Move(Side from, const std::string& source, Side to, const std::string& destination) {
  std::map<std::string, LaidEntry::Kind>& tree = m_trees[from];
  std::vector<std::pair<std::string, LaidEntry::Kind>> moved;
  for (auto entry = tree.begin(); entry != tree.end();) {
    if (entry->first == source || IsBelow(entry->first, source)) {
      moved.emplace_back(destination + entry->first.substr(source.size()), entry->second);
      entry = tree.erase(entry);
    } else {
      ++entry;
    }
  }
  for (const auto& [path, kind] : moved) m_trees[to][path] = kind;
}
