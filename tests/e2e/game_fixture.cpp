#include "tests/e2e/game_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/held_record.h"

std::vector<std::string> Records() {
  std::vector<std::string> records;
  for (const auto& entry : std::filesystem::directory_iterator(RecordsDirectory()))
    if (entry.path().extension() == kRecordSuffix) records.push_back(entry.path());
  return records;
}

void WaitUntilNoSessionRuns() {
  for (int waited = 0; waited < 1000; ++waited) {
    bool held = false;
    for (const std::string& record : Records()) held = held || RecordHeld(record);
    if (!held) return;
    usleep(10000);
  }
  ADD_FAILURE() << "a session still runs";
}

GameWorld::GameWorld(const std::string& gameDirName) : m_gameDir(m_root / gameDirName) {
  std::filesystem::create_directories(Cwd());
  std::filesystem::create_directories(m_gameDir);
  std::filesystem::create_directories(ModDir());
  InstallGame(m_gameDir + "/game");
}

void GameWorld::InstallGame(const std::string& path) const {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::copy_file(FakeGamePath(), path, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

void GameWorld::WriteScript(const std::string& xml) const { WriteFile(Cwd() + "/default.xml", xml); }

LaunchOutcome GameWorld::Run(Launch launch) const {
  if (launch.cwd.empty()) launch.cwd = Cwd();
  launch.env.emplace("FAKE_GAME_RECORD", RecordPath());
  return RunLauncher(launch);
}
