// Failures that once ended in silence: each now reaches the player in plain
// words, on a display and without one, and the launcher ends as before.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/game_fixture.h"
#include "tests/e2e/usage_text.h"
#include "tests/support/file_tree.h"
#include "tests/support/text.h"

namespace {

// What the player is told without a display: each message on standard error.
std::string Console(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& message : messages) text += "vantor: " + message + "\n";
  return text;
}

// The same messages at the end of a run with a display: one error box, or one
// dialog listing them all.
void ExpectShown(const LaunchOutcome& run, const std::vector<std::string>& messages) {
  ASSERT_EQ(run.dialogs.size(), 1u);
  const SeenDialog& seen = run.dialogs[0];
  EXPECT_EQ(seen.title, "Vantor Error");
  EXPECT_EQ(seen.icon, "error");
  if (messages.size() == 1) {
    EXPECT_TRUE(seen.isMessageBox);
    EXPECT_EQ(seen.message, messages[0]);
  } else {
    EXPECT_FALSE(seen.isMessageBox);
    EXPECT_EQ(seen.message, messages.back());
    EXPECT_EQ(seen.rows, messages);
  }
  EXPECT_EQ(run.err, "");
}

void ExpectTold(const GameWorld& world, Launch launch, int exitCode, const std::vector<std::string>& messages) {
  for (bool display : {false, true}) {
    if (display && !HaveDisplay()) continue;
    SCOPED_TRACE(display ? "with a display" : "without a display");
    launch.withDisplay = display;
    const LaunchOutcome run = world.Run(launch);
    EXPECT_EQ(run.exitCode, exitCode);
    EXPECT_EQ(run.out, "");
    if (display)
      ExpectShown(run, messages);
    else
      EXPECT_EQ(run.err, Console(messages));
  }
}

TEST(ReportedFailures, AScriptThatYieldsNoDocumentIsNotValid) {
  GameWorld world;
  const std::string notValid = "XML file \"s.xml\" is not valid.";
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } scripts[] = {
      {"a lone <", "<", notValid},
      {"bytes that are not XML", std::string("\x01\x9c\xff\x00\x37", 5), notValid},
      {"an unknown declared encoding", "<?xml version='1.0' encoding='x-none'?><launcherscript/>",
       notValid + " It is written in the encoding x-none, which Vantor does not read: save it as UTF-8."},
      {"an empty file", "", notValid},
  };
  for (const auto& script : scripts) {
    SCOPED_TRACE(script.what);
    WriteFile(world.Cwd() + "/s.xml", script.text);
    ExpectTold(world, {{"-f", "s.xml"}}, 255, {script.message});
    EXPECT_EQ(world.Record(), "");
  }
}

TEST(ReportedFailures, AScriptThatIsNotARegularFileCannotBeOpened) {
  GameWorld world;
  mkdir((world.Cwd() + "/dir.xml").c_str(), 0755);
  ASSERT_EQ(mkfifo((world.Cwd() + "/fifo.xml").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"dir.xml", " (error 21: is a directory)"},
      {"fifo.xml", " (error 22: invalid argument)"},
      {"/dev/null", " (error 22: invalid argument)"},
  };
  for (const auto& [path, suffix] : cases) {
    SCOPED_TRACE(path);
    ExpectTold(world, {{"-f", path}}, 255, {"can't open file '" + path + "'" + suffix});
  }
}

// A move out of `mod/locked` and a copy into `game/data`.
class UndoneSession {
 public:
  UndoneSession() {
    WriteFile(Mod("shaders.txt"), "mod shaders");
    WriteFile(Mod("locked/textures.txt"), "mod textures");
    mkdir(Game("data").c_str(), 0755);
    world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(),
                                      FileElement("move", "mod", "locked/textures.txt", "game", "textures.txt") +
                                          FileElement("copy", "mod", "shaders.txt", "game", "data/shaders.txt")));
    gameBefore = SnapshotTree(world.GameDir());
    modBefore = SnapshotTree(world.ModDir());
  }

  std::string Mod(const std::string& name) const { return world.ModDir() + "/" + name; }
  std::string Game(const std::string& name) const { return world.GameDir() + "/" + name; }

  // The copy's removal failed, so the roll-back stopped there and the move
  // stays done too: the game ran and is still modded.
  void ExpectLeftModded() const {
    EXPECT_NE(world.Record(), "");
    EXPECT_EQ(ReadFile(Game("data/shaders.txt")), "mod shaders");
    EXPECT_EQ(ReadFile(Game("textures.txt")), "mod textures");
    EXPECT_FALSE(PathExists(Mod("locked/textures.txt")));
  }

  std::vector<std::string> Messages(const std::string& suffix) const {
    return {"File '" + Game("data/shaders.txt") + "' couldn't be removed" + suffix,
            "The undo stopped: 1 moved file and 1 copied file of this session are still in place, so the game is "
            "still modded. Mend the cause named above, then run this in the folder '" +
                world.Cwd() + "':\nvantor-check -f default.xml --restore"};
  }

  GameWorld world;
  TreeSnapshot gameBefore, modBefore;
};

// A mod folder the player may not write to: the move cannot rename its file
// away, and copying it would leave the original behind for good, so the move
// fails, and the game does not start. Root ignores permissions, so the
// launcher runs as nobody.
TEST(ReportedFailures, AMoveOutOfAReadOnlyModFolderFailsAndTheGameIsLeftAsItWas) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to hand the files to another user";
  UndoneSession session;
  GiveToPlayer(session.world.Root());
  chmod(session.Mod("locked").c_str(), 0555);
  Launch launch;
  launch.asPlayer = true;
  const LaunchOutcome run = session.world.Run(launch);
  chmod(session.Mod("locked").c_str(), 0755);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, Console({"Failed to copy the file '" + session.Mod("locked/textures.txt") + "' to '" +
                              session.Game("textures.txt") + "' (error 13: permission denied)"}) +
                         kNotStartedLine);
  EXPECT_EQ(session.world.Record(), "");
  EXPECT_TRUE(SameTree(SnapshotTree(session.world.GameDir()), session.gameBefore));
  EXPECT_TRUE(SameTree(SnapshotTree(session.world.ModDir()), session.modBefore));
}

// As the player meets it: the game makes the folder of the copy read-only, so
// the undo stops at once and says what is still in place and what to do.
TEST(ReportedFailures, AnUndoThatStopsSaysWhatIsLeftAndHowToRestore) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to hand the files to another user";
  UndoneSession session;
  GiveToPlayer(session.world.Root());
  Launch launch{.env = {{"FAKE_GAME_LOCK", session.Game("data")}}};
  launch.asPlayer = true;
  const LaunchOutcome run = session.world.Run(launch);
  chmod(session.Game("data").c_str(), 0755);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, Console(session.Messages(" (error 13: permission denied): the folder '" + session.Game("data") +
                                              "' is read-only for you")));
  session.ExpectLeftModded();
  // The check tells this session from one cut short, and puts it back.
  Launch check{.cwd = session.world.Cwd(), .program = CheckPath()};
  check.asPlayer = true;
  const LaunchOutcome checked = session.world.Run(check);
  EXPECT_TRUE(Contains(checked.out,
                       " ended when its undo stopped at a step that failed, with 1 move and 1 copy in "
                       "place\n"))
      << checked.out;
  check.args = {"--restore"};
  const LaunchOutcome restore = session.world.Run(check);
  EXPECT_TRUE(Contains(restore.out, "2 undo steps done: the session's files are put back\n")) << restore.out;
  EXPECT_TRUE(SameTree(SnapshotTree(session.world.GameDir()), session.gameBefore));
}

// Keeps a file in place by mounting it over itself: even root then cannot
// rename or remove it (EBUSY).
class PinnedFile {
 public:
  explicit PinnedFile(const std::string& path) : m_path(path) {
    m_pinned = mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0;
  }
  ~PinnedFile() {
    if (m_pinned) umount2(m_path.c_str(), MNT_DETACH);
  }
  bool Pinned() const { return m_pinned; }

 private:
  std::string m_path;
  bool m_pinned;
};

// The same with a display, the copy held by a mount while the game plays,
// which fails the same way for root.
TEST(ReportedFailures, AnUndoThatStopsIsShownAtTheEnd) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display: run the suite under xvfb-run";
  UndoneSession session;
  // The copy is pinned while the game plays, once the record shows it runs.
  Launch launch{.env = {{"FAKE_GAME_SLEEP_MS", "1500"}}, .withDisplay = true};
  launch.env.emplace("FAKE_GAME_RECORD", session.world.RecordPath());
  launch.cwd = session.world.Cwd();
  const RunningLauncher running = StartLauncher(launch);
  for (int i = 0; i < 500 && session.world.Record().empty(); ++i) usleep(10000);
  const PinnedFile copy(session.Game("data/shaders.txt"));
  if (!copy.Pinned()) GTEST_SKIP() << "cannot mount here";
  const LaunchOutcome run = FinishLauncher(running);
  EXPECT_EQ(run.exitCode, 0);
  // One error: one box, with what became of the session below it.
  const std::vector<std::string> messages = session.Messages(" (error 16: device or resource busy)");
  ExpectShown(run, {messages[0] + "\n\n" + messages[1]});
  session.ExpectLeftModded();
}

// A byte that is not UTF-8 looks the same in the parser's messages as in the
// launcher's own.
TEST(ReportedFailures, ABadByteInAnArgumentIsShownEscapedEverywhere) {
  GameWorld world;
  world.WriteScript("<launcherscript><modes><defaultmode>game</defaultmode></modes></launcherscript>");
  const std::string modeMessage = "Mode \"\\377\" passed to program was not defined in script \"default.xml\".";
  for (bool display : {false, true}) {
    if (display && !HaveDisplay()) continue;
    SCOPED_TRACE(display ? "with a display" : "without a display");
    const LaunchOutcome stray = world.Run({.args = {"a\xff\xfe"}, .withDisplay = display});
    const LaunchOutcome mode = world.Run({.args = {"-m", "\xff"}, .withDisplay = display});
    const std::string parserMessage = "Unexpected parameter 'a\\377\\376'\n";
    EXPECT_EQ(stray.exitCode, 255);
    EXPECT_EQ(mode.exitCode, 255);
    if (display) {
      ASSERT_EQ(stray.dialogs.size(), 2u);
      EXPECT_EQ(stray.dialogs[0].message, parserMessage);
      EXPECT_EQ(stray.dialogs[1].message, kUsage);
      ExpectShown(mode, {modeMessage});
    } else {
      EXPECT_EQ(stray.err, parserMessage + kUsage);
      EXPECT_EQ(mode.err, Console({modeMessage}));
    }
  }
}

}  // namespace
