#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/differential_scenario.h"
#include "tests/e2e/launcher_run.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_dir.h"

// A scenario laid out on real disks, in fresh directories: the launcher's
// current directory with the script, the game and mod directories, and,
// where the scenario wants one, a directory on a second file system. Two
// worlds of one scenario hold the same files.
class ScenarioWorld {
 public:
  explicit ScenarioWorld(const Scenario& scenario);

  // False when the scenario needs a second file system and none was to be had.
  bool Usable() const { return m_usable; }

  std::string Cwd() const { return m_root / "cwd"; }
  // What the fake game writes when it starts; outside every tree compared.
  std::string RecordPath() const { return m_root / "record.txt"; }
  // The file whose appearance ends a game started with FAKE_GAME_WAIT_FOR.
  std::string ReleasePath() const { return m_root / "release"; }
  const std::string& Script() const { return m_script; }

  // Every tree a session may change, as one snapshot: the game and mod
  // directories by their names, the second file system's under "shm/".
  TreeSnapshot Snapshot() const;
  // Every directory now in those trees.
  std::vector<std::string> Directories() const;

  // vantor-check run on this world's script with `args`.
  LaunchOutcome Check(std::vector<std::string> args) const;
  // A launcher session on this world, with the fake game's record set up and
  // `env` added.
  Launch Session(std::map<std::string, std::string> env = {}) const;
  // Whether the fake game has started (it writes its record at once).
  bool GameStarted() const;

 private:
  std::string RootOf(Side side) const;
  void Lay(const LaidEntry& entry) const;
  std::string ScriptText(const Scenario& scenario) const;
  std::string PathText(const WrittenName& name) const;

  TempDir m_root;
  std::unique_ptr<TempDir> m_other;
  bool m_modOnOther = false;
  bool m_usable = true;
  std::string m_script;
};
