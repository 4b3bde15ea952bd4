#pragma once

#include <string>
#include <vector>

#include "tests/e2e/launcher_run.h"
#include "tests/support/script_builder.h"
#include "tests/support/temp_dir.h"

// The session records in the test process's state directory.
std::vector<std::string> Records();

// Waits until no process of any session holds its record: the games of
// killed launchers have ended too.
void WaitUntilNoSessionRuns();

// A scratch world for one end-to-end run: the launcher's current directory,
// a game directory holding a copy of the fake game, and a mod directory.
class GameWorld {
 public:
  explicit GameWorld(const std::string& gameDirName = "game");

  std::string Cwd() const { return m_root / "cwd"; }
  std::string GameDir() const { return m_gameDir; }
  std::string ModDir() const { return m_root / "mod"; }
  std::string Root() const { return m_root.Path(); }
  std::string RecordPath() const { return m_root / "record.txt"; }

  // Puts a copy of the fake game at `path` (absolute), executable.
  void InstallGame(const std::string& path) const;
  // Writes the launcher script default.xml into the current directory.
  void WriteScript(const std::string& xml) const;

  // Runs the launcher in Cwd() with the record file set up.
  LaunchOutcome Run(Launch launch) const;
  // What the fake game recorded; empty when it never ran.
  std::string Record() const { return ReadFile(RecordPath()); }

 private:
  TempDir m_root;
  std::string m_gameDir;
};
