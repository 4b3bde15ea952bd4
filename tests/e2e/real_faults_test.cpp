// Staging meets real failures of the disk and of file permissions, as a
// player meets them: the launcher says why, the game does not start, and the
// game and mod directories end exactly as they were.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include "tests/e2e/game_fixture.h"
#include "tests/support/file_tree.h"

namespace {

// A small tmpfs mounted over a directory for as long as it lives.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& directory, const char* size) : m_directory(directory) {
    const std::string options = std::string("size=") + size + ",mode=0755";
    m_error = mount("tmpfs", directory.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0 ? 0 : errno;
  }
  ~SmallFileSystem() {
    if (m_error == 0 && umount(m_directory.c_str()) != 0) umount2(m_directory.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  // 0 once mounted, else why not.
  int Error() const { return m_error; }

 private:
  std::string m_directory;
  int m_error;
};

// Fills the file system holding `directory` until only about `left` bytes are free.
void FillUpTo(const std::string& directory, unsigned long left) {
  struct statvfs space;
  ASSERT_EQ(statvfs(directory.c_str(), &space), 0);
  const unsigned long free = space.f_bavail * space.f_frsize;
  ASSERT_GT(free, left);
  WriteFile(directory + "/filler.bin", std::string(free - left, 'f'));
}

// The last step of staging, the copy that is to fail.
struct FailingCopy {
  const char* what;
  const char* source;       // in the mod directory
  const char* destination;  // in the game directory
  const char* suffix;       // of the message; empty when nothing fails
};

// A game whose mod moves the game's textures aside, moves its own in and
// copies in its shaders, all of which works, and then copies one more file.
class FaultyStaging {
 public:
  // Mounts a small file system over the game directory (as root only).
  void PutTheGameOnASmallDisk() {
    m_smallDisk = std::make_unique<SmallFileSystem>(m_world.GameDir(), "1m");
    if (m_smallDisk->Error() == 0) m_world.InstallGame(m_world.GameDir() + "/game");
  }
  int SmallDiskError() const { return m_smallDisk->Error(); }

  void Arrange(const FailingCopy& copy) {
    WriteFile(Game("data/textures.txt"), "original textures");
    WriteFile(Mod("data/textures.txt"), "mod textures");
    WriteFile(Mod("data/shaders.txt"), "mod shaders");
    WriteFile(Mod("data/extra.txt"), "mod extra");
    WriteFile(Mod("data/big.pak"), std::string(2 << 20, 'p'));
    WriteFileWithMode(Mod("data/locked.pak"), "locked away", 0);
    mkdir(Game("shaders").c_str(), 0555);
    m_world.WriteScript(Script(copy));
    GiveToPlayer(m_world.Root());
  }

  // Runs the launcher as a player and checks everything the player and the
  // directories show.
  void ExpectTheSessionFor(const FailingCopy& copy) const {
    const TreeSnapshot gameBefore = SnapshotTree(m_world.GameDir());
    const TreeSnapshot modBefore = SnapshotTree(m_world.ModDir());
    Launch launch;
    launch.asPlayer = true;
    const LaunchOutcome run = m_world.Run(launch);
    EXPECT_EQ(run.exitCode, 0);
    const bool fails = *copy.suffix != '\0';
    EXPECT_EQ(run.err, fails ? "vantor: Failed to copy the file '" + Mod(copy.source) + "' to '" +
                                   Game(copy.destination) + "'" + copy.suffix + "\n" + kNotStartedLine
                             : "");
    if (fails)
      EXPECT_EQ(m_world.Record(), "");
    else
      EXPECT_NE(m_world.Record(), "");
    EXPECT_TRUE(SameTree(SnapshotTree(m_world.GameDir()), gameBefore));
    EXPECT_TRUE(SameTree(SnapshotTree(m_world.ModDir()), modBefore));
  }

  std::string Game(const std::string& relative) const { return m_world.GameDir() + "/" + relative; }
  std::string Mod(const std::string& relative) const { return m_world.ModDir() + "/" + relative; }

 private:
  std::string Script(const FailingCopy& copy) const {
    return ScriptWithFiles(m_world.GameDir(), m_world.ModDir(),
                           FileElement("move", "game", "data/textures.txt", "mod", "data/textures.original.txt") +
                               FileElement("move", "mod", "data/textures.txt", "game", "data/textures.txt") +
                               FileElement("copy", "mod", "data/shaders.txt", "game", "data/shaders.txt") +
                               FileElement("copy", "mod", copy.source, "game", copy.destination));
  }

  GameWorld m_world;
  std::unique_ptr<SmallFileSystem> m_smallDisk;  // unmounted before the world goes
};

}  // namespace

// Root reads and writes whatever the permissions say, so the launcher runs as
// nobody then; the first case shows that it can run the game that way.
TEST(RealFaults, UnreadableSourcesAndUnwritableOrMissingDirectoriesKeepTheGameFromStarting) {
  const FailingCopy cases[] = {
      {"nothing wrong", "data/extra.txt", "data/extra.txt", ""},
      {"unreadable source", "data/locked.pak", "locked.pak", " (error 13: permission denied)"},
      {"unwritable directory", "data/extra.txt", "shaders/extra.txt", " (error 13: permission denied)"},
      {"missing directory", "data/extra.txt", "missing/extra.txt", " (error 2: no such file or directory)"},
  };
  for (const FailingCopy& copy : cases) {
    SCOPED_TRACE(copy.what);
    FaultyStaging staging;
    staging.Arrange(copy);
    staging.ExpectTheSessionFor(copy);
  }
}

TEST(RealFaults, ACopyOntoANearlyFullDiskFailsAndLeavesNothingBehind) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  FaultyStaging staging;
  staging.PutTheGameOnASmallDisk();
  if (staging.SmallDiskError() != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(staging.SmallDiskError());
  const FailingCopy copy{"disk full", "data/big.pak", "big.pak", " (error 28: no space left on device)"};
  staging.Arrange(copy);
  FillUpTo(staging.Game(""), 256 << 10);
  staging.ExpectTheSessionFor(copy);
}
