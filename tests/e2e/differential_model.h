#pragma once
// What the differential scenarios know of their worlds while they draw the
// steps: paths relative to a side's directory, '/'-separated, and the trees
// as the steps drawn so far leave them.

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/differential_scenario.h"

std::string Folded(std::string text);  // ASCII letters in lower case
std::string Join(const std::string& directory, const std::string& name);
std::string ParentOf(const std::string& path);  // "" for a name in the side's directory
std::string NameOf(const std::string& path);
bool IsBelow(const std::string& path, const std::string& directory);

// The sides' trees as the steps so far leave them, by on-disk path; "" is a
// side's own directory. A rough model: it only steers the choices towards
// steps that work, and the launcher alone says what does.
class ScenarioModel {
 public:
  using Kind = LaidEntry::Kind;

  void Add(Side side, const std::string& path, Kind kind) { m_trees[side][path] = kind; }
  bool Has(Side side, const std::string& path) const { return m_trees.count(side) && m_trees.at(side).count(path); }
  Kind KindOf(Side side, const std::string& path) const { return m_trees.at(side).at(path); }
  bool IsDirectory(Side side, const std::string& path) const {
    return Has(side, path) && KindOf(side, path) == Kind::directory;
  }
  // Whether some entry matches `path` without regard to letter case.
  bool Taken(Side side, const std::string& path) const;
  // The paths of every entry of that kind; directories include "".
  std::vector<std::string> Paths(Side side, Kind kind) const;
  // Every entry but the side's directory.
  std::vector<std::string> Entries(Side side) const;
  // A move takes what is below a directory along.
  void Move(Side from, const std::string& source, Side to, const std::string& destination);

 private:
  std::map<Side, std::map<std::string, Kind>> m_trees;
};
