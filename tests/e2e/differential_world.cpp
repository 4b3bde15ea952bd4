#include "tests/e2e/differential_world.h"

#include <sys/stat.h>

#include <filesystem>

#include "tests/support/script_builder.h"
#include "tests/support/text.h"

namespace fs = std::filesystem;

namespace {

// Unique to the path, so that no two files of a world share their bytes by chance.
std::string BigContent(const std::string& path, size_t size) {
  std::string content = path + "\n";
  content.resize(size, 'b');
  return content;
}

}  // namespace

ScenarioWorld::ScenarioWorld(const Scenario& scenario) : m_modOnOther(scenario.modOnOtherFileSystem) {
  if (scenario.UsesOtherFileSystem()) {
    m_other = TempDirOnOtherFileSystem();
    m_usable = m_other != nullptr;
    if (!m_usable) return;
    fs::create_directories(m_other->Path() + "/w/extra");
  }
  fs::create_directories(Cwd());
  fs::create_directories(RootOf(Side::game));
  fs::create_directories(RootOf(Side::mod));
  for (const LaidEntry& entry : scenario.entries) Lay(entry);
  m_script = ScriptText(scenario);
  WriteFile(Cwd() + "/default.xml", m_script);
  // Every program runs as the player, whose files these are, so that the
  // permissions bind them both.
  GiveToPlayer(m_root.Path());
  if (m_other) GiveToPlayer(m_other->Path());
  for (const LaidEntry& entry : scenario.entries)
    if (entry.mode) chmod((RootOf(entry.side) + "/" + entry.path).c_str(), entry.mode);
}

std::string ScenarioWorld::RootOf(Side side) const {
  switch (side) {
    case Side::game:
      return m_root / "w/game";
    case Side::mod:
      return m_modOnOther ? m_other->Path() + "/w/mod" : m_root / "w/mod";
    case Side::other:
      return m_other->Path() + "/w/extra";
  }
  return "";
}

void ScenarioWorld::Lay(const LaidEntry& entry) const {
  const std::string path = RootOf(entry.side) + "/" + entry.path;
  switch (entry.kind) {
    case LaidEntry::Kind::directory:
      fs::create_directories(path);
      break;
    case LaidEntry::Kind::program:
      fs::copy_file(FakeGamePath(), path);
      fs::permissions(path, fs::perms::owner_all);
      break;
    case LaidEntry::Kind::file:
      WriteFile(path, entry.size ? BigContent(entry.path, entry.size) : entry.content);
      break;
    case LaidEntry::Kind::link:
      fs::create_symlink(RootOf(entry.targetSide) + "/" + (entry.target.empty() ? "nowhere" : entry.target), path);
      break;
    case LaidEntry::Kind::fifo:
      mkfifo(path.c_str(), 0644);
      break;
  }
}

std::string ScenarioWorld::PathText(const WrittenName& name) const {
  return name.side == Side::other ? RootOf(Side::other) + "/" + name.text : name.text;
}

std::string ScenarioWorld::ScriptText(const Scenario& scenario) const {
  std::string files;
  for (const PlannedStep& step : scenario.steps)
    files += FileElement(step.method == PlannedStep::Method::move ? "move" : "copy", step.source.dirAttribute,
                         PathText(step.source), step.destination.dirAttribute, PathText(step.destination));
  const std::string modBase = m_modOnOther ? m_other->Path() + "/w/" : m_root / "w/";
  return ScriptWithFiles(m_root / "w/" + scenario.gameDirText, modBase + scenario.modDirText, files,
                         "<defaultmode>" + XmlText(scenario.mode) + "</defaultmode>");
}

TreeSnapshot ScenarioWorld::Snapshot() const {
  TreeSnapshot trees = SnapshotTree(m_root / "w");
  if (m_other)
    for (const auto& [path, entry] : SnapshotTree(m_other->Path() + "/w")) trees["shm/" + path] = entry;
  return trees;
}

std::vector<std::string> ScenarioWorld::Directories() const {
  std::vector<std::string> directories;
  std::vector<std::string> roots{m_root / "w"};
  if (m_other) roots.push_back(m_other->Path() + "/w");
  std::error_code ignored;
  for (const std::string& root : roots) {
    directories.push_back(root);
    for (const auto& entry : fs::recursive_directory_iterator(root, ignored))
      if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) directories.push_back(entry.path());
  }
  return directories;
}

LaunchOutcome ScenarioWorld::Check(std::vector<std::string> args) const {
  Launch check{.args = std::move(args)};
  check.cwd = Cwd();
  check.program = CheckPath();
  check.asPlayer = true;
  return RunLauncher(check);
}

Launch ScenarioWorld::Session(std::map<std::string, std::string> env) const {
  env.emplace("FAKE_GAME_RECORD", RecordPath());
  return {.cwd = Cwd(), .env = std::move(env), .asPlayer = true};
}

bool ScenarioWorld::GameStarted() const { return Contains(ReadFile(RecordPath()), "cwd="); }
