// A launcher killed outright (SIGKILL: what a crash or a power loss amounts
// to) at several moments of a real session leaves the mod's files behind,
// and the record of its session: vantor-check finds where the session stood
// from it, and --restore puts the game and mod directories back byte for
// byte. Without a record, nothing is restored.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>

#include "tests/e2e/game_fixture.h"
#include "tests/e2e/storm_support.h"
#include "tests/support/file_tree.h"
#include "tests/support/text.h"

namespace {

// A mod as mod makers write them: a game file moved aside into the mod, a mod
// file moved in, a game file moved aside and a copy put in its place (the
// usual pattern), small copies and a bigger one; optionally a large file
// moved in from another file system, which makes its undo a slow copy. Every
// step and every undo step shows as one event in a watched directory.
class KilledSession {
 public:
  explicit KilledSession(TempDir* otherFileSystem) : m_other(otherFileSystem) {
    for (const char* dir : {"/data", "/orig"}) std::filesystem::create_directories(world.GameDir() + dir);
    for (const char* dir : {"/movein", "/copysrc", "/aside"}) std::filesystem::create_directories(world.ModDir() + dir);
    WriteFile(world.GameDir() + "/orig/o.txt", "original o");
    WriteFile(world.GameDir() + "/data/textures.txt", "the game's textures");
    WriteFile(world.ModDir() + "/movein/m.txt", "moved in");
    WriteFile(world.ModDir() + "/copysrc/c.txt", "copied c");
    WriteFile(world.ModDir() + "/copysrc/big.pak", std::string(8 << 20, 'b'));
    WriteFile(world.ModDir() + "/copysrc/textures.txt", "the mod's textures");
    WriteFile(world.ModDir() + "/copysrc/e.txt", "copied e");
    std::string files = FileElement("move", "game", "orig/o.txt", "mod", "aside/o.txt") +
                        FileElement("move", "mod", "movein\\m.txt", "game", "data\\m.txt") +
                        FileElement("move", "game", "data/textures.txt", "mod", "aside/textures.txt");
    if (m_other) {
      WriteFile(m_other->Path() + "/huge.bin", std::string(48 << 20, 'h'));
      files += FileElement("move", "mod", m_other->Path() + "/huge.bin", "game", "data/huge.bin");
    }
    files += FileElement("copy", "mod", "copysrc/c.txt", "game", "data/c.txt") +
             FileElement("copy", "mod", "copysrc/big.pak", "game", "data/big.pak") +
             FileElement("copy", "mod", "copysrc/textures.txt", "game", "data/textures.txt") +
             FileElement("copy", "mod", "copysrc/e.txt", "game", "data/e.txt");
    world.WriteScript("<launcherscript><gamedir>" + XmlText(world.GameDir()) + "</gamedir><moddir>" +
                      XmlText(world.ModDir()) + "</moddir><modes><defaultmode>game</defaultmode></modes><files>" +
                      files + "</files></launcherscript>");
    before = Snapshot();
    for (const std::string& dir : {GameData(), world.GameDir() + "/orig", world.ModDir() + "/movein", ModAside()})
      watch.Watch(dir);
  }

  std::map<std::string, TreeSnapshot> Snapshot() const {
    std::map<std::string, TreeSnapshot> trees{{"game", SnapshotTree(world.GameDir())},
                                              {"mod", SnapshotTree(world.ModDir())}};
    if (m_other) trees["other"] = SnapshotTree(m_other->Path());
    return trees;
  }

  RunningLauncher Start(int gamePlayMs) {
    return StartLauncher(
        {{},
         world.Cwd(),
         {{"FAKE_GAME_RECORD", world.RecordPath()}, {"FAKE_GAME_SLEEP_MS", std::to_string(gamePlayMs)}},
         false,
         60});
  }

  std::string GameData() const { return world.GameDir() + "/data"; }
  std::string ModAside() const { return world.ModDir() + "/aside"; }

  bool IsStep(const DirectoryEvent& event) const {
    if (!event.name.empty() && event.name[0] == '.') return false;
    if (event.directory == ModAside()) return event.mask & IN_MOVED_TO;
    if (event.directory != GameData()) return false;
    return (event.mask & IN_CREATE) || ((event.mask & IN_MOVED_TO) && event.name != "textures.txt");
  }
  bool IsUndoStep(const DirectoryEvent& event) const {
    if (!event.name.empty() && event.name[0] == '.') return false;
    if (event.directory == GameData())
      return (event.mask & IN_DELETE) || ((event.mask & IN_MOVED_TO) && event.name == "textures.txt");
    return event.directory != ModAside() && (event.mask & IN_MOVED_TO);
  }
  int Count(bool (KilledSession::*kind)(const DirectoryEvent&) const) {
    watch.Collect();
    int count = 0;
    for (const DirectoryEvent& event : watch.Events()) count += (this->*kind)(event);
    return count;
  }
  bool WaitFor(bool (KilledSession::*kind)(const DirectoryEvent&) const, int count) {
    return watch.WaitUntil(
        [this, kind, count](const std::vector<DirectoryEvent>& events) {
          int seen = 0;
          for (const DirectoryEvent& event : events) seen += (this->*kind)(event);
          return seen >= count;
        },
        30000);
  }

  // Stops the launcher where it is, counts the steps it has in place, and
  // kills it and its game outright. -1 when it had already ended.
  int KillOutright(const RunningLauncher& running) {
    if (!Freeze(running.pid)) {
      FinishLauncher(running);
      return -1;
    }
    for (int child : ChildProcesses(running.pid)) kill(child, SIGKILL);
    const int inPlace = Count(&KilledSession::IsStep) - Count(&KilledSession::IsUndoStep);
    kill(running.pid, SIGKILL);
    EXPECT_EQ(FinishLauncher(running).killedBy, SIGKILL);
    return inPlace;
  }

  LaunchOutcome Check(std::vector<std::string> args) const {
    Launch launch{.args = std::move(args)};
    launch.cwd = world.Cwd();
    launch.program = CheckPath();
    return RunLauncher(launch);
  }

  GameWorld world;
  DirectoryWatch watch;
  std::map<std::string, TreeSnapshot> before;

 private:
  TempDir* m_other;
};

int JsonNumber(const std::string& json, const std::string& field) {
  std::smatch match;
  const std::regex pattern("\"" + field + "\":([0-9]+)");
  return std::regex_search(json, match, pattern) ? std::stoi(match[1]) : -1;
}

// What vantor-check must say and do once the launcher was killed with
// `inPlace` steps of the plan done, in apply order.
void ExpectRecognisedAndRestored(KilledSession& session, int inPlace, const std::string& moment) {
  SCOPED_TRACE(moment + ", steps in place: " + std::to_string(inPlace));
  const auto killedState = session.Snapshot();
  LaunchOutcome look = session.Check({"--json"});
  EXPECT_EQ(session.Snapshot(), killedState) << "a check without --restore touches nothing";
  if (inPlace == 0) {
    EXPECT_TRUE(Contains(look.out, "\"sessions\":[]") || Contains(look.out, "\"state\":\"untouched\"")) << look.out;
  } else {
    EXPECT_EQ(look.exitCode, 1);
    EXPECT_TRUE(Contains(look.out, "\"state\":\"in-place\"")) << look.out;
    EXPECT_EQ(JsonNumber(look.out, "movesInPlace") + JsonNumber(look.out, "copiesInPlace"), inPlace) << look.out;
  }

  LaunchOutcome restore = session.Check({"--restore"});
  EXPECT_EQ(restore.exitCode, 0) << restore.out << restore.err;
  EXPECT_EQ(restore.err, "");
  if (inPlace > 0) {
    EXPECT_TRUE(Contains(restore.out, "\nRestore\n")) << restore.out;
  }
  EXPECT_EQ(session.Snapshot(), session.before) << restore.out;

  LaunchOutcome next = session.world.Run({});
  EXPECT_EQ(next.err, "") << "the next session runs";
  EXPECT_EQ(session.Snapshot(), session.before);
}

TEST(KilledSession, RestoredAfterAKillDuringStaging) {
  std::unique_ptr<TempDir> other = TempDirOnOtherFileSystem();
  // With the other file system, the three moves are followed by a slow one
  // (a copy across file systems), during which the launcher is caught.
  const struct {
    TempDir* other;
    int stepsSeen;
  } moments[] = {{nullptr, 1}, {nullptr, 5}, {other.get(), 3}};
  for (const auto& moment : moments) {
    if (moment.stepsSeen == 3 && !other) continue;
    // A loaded machine can let the launcher finish the slow step before it
    // is caught; the moment is then tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
      KilledSession session(moment.other);
      RunningLauncher running = session.Start(30000);
      ASSERT_TRUE(session.WaitFor(&KilledSession::IsStep, moment.stepsSeen));
      const int inPlace = session.KillOutright(running);
      ASSERT_GE(inPlace, 0) << "the launcher ended before the game did";
      ExpectRecognisedAndRestored(session, inPlace, "staging after " + std::to_string(moment.stepsSeen) + " steps");
      if (!moment.other || inPlace == 3) break;
      EXPECT_LT(attempt, 2) << "never caught while moving the large file";
    }
  }
}

TEST(KilledSession, RestoredAfterAKillWhileTheGameRuns) {
  KilledSession session(nullptr);
  RunningLauncher running = session.Start(30000);
  ASSERT_TRUE(session.WaitFor(&KilledSession::IsStep, 7));
  for (int waited = 0; !Contains(session.world.Record(), "cwd=") && waited < 3000; ++waited) usleep(10000);
  const int inPlace = session.KillOutright(running);
  EXPECT_EQ(inPlace, 7);
  ExpectRecognisedAndRestored(session, inPlace, "game");
}

TEST(KilledSession, RestoredAfterAKillDuringTheRollBack) {
  std::unique_ptr<TempDir> other = TempDirOnOtherFileSystem();
  if (!other) GTEST_SKIP() << "no second file system";
  for (int attempt = 0; attempt < 3; ++attempt) {
    KilledSession session(other.get());
    RunningLauncher running = session.Start(10);
    // The copies are removed first; the launcher is then copying the large
    // file back to the other file system.
    ASSERT_TRUE(session.WaitFor(&KilledSession::IsUndoStep, 4));
    const int inPlace = session.KillOutright(running);
    if (inPlace < 0) {
      EXPECT_EQ(session.Snapshot(), session.before) << "a session that ended must have undone everything";
      EXPECT_LT(attempt, 2) << "never caught during the roll-back";
      continue;
    }
    EXPECT_GE(inPlace, 1);
    EXPECT_LE(inPlace, 4);
    ExpectRecognisedAndRestored(session, inPlace, "roll-back");
    break;
  }
}

TEST(KilledSession, WithoutARecordNothingIsRestored) {
  KilledSession session(nullptr);
  // The second move done by hand, as if a session had done it.
  std::filesystem::rename(session.world.ModDir() + "/movein/m.txt", session.GameData() + "/m.txt");
  const auto touched = session.Snapshot();
  LaunchOutcome restore = session.Check({"--restore"});
  EXPECT_EQ(restore.exitCode, 1);
  EXPECT_TRUE(Contains(restore.out, "Sessions  none unfinished\n")) << restore.out;
  EXPECT_FALSE(Contains(restore.out, "\nRestore\n")) << restore.out;
  EXPECT_EQ(session.Snapshot(), touched);
}

}  // namespace
