// vantor-check says "Ready" exactly when the launcher, run on the same disk,
// starts the game: shapes of scripts where a second model of the launcher
// once disagreed with it, each judged by both on a fresh world.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "tests/e2e/game_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/script_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text.h"

namespace {

// A row is laid out on a world of its own: `files` runs after that world is made and before the
// script is written, so it may change the disk, and the elements it returns must match what it
// laid out. `gameStarts` is the outcome demanded of both programs.
struct Shape {
  const char* what;
  // Lays out the world's files and gives the script's `file` elements.
  std::function<std::string(GameWorld&, const std::string& other)> files;
  // The rows are initialized by position, so to reach `gameStarts` each one has to write the mode
  // too, even where it equals this default.
  std::string mode = "game";  // the default mode's program, inside the game directory
  bool gameStarts;
  bool needsOtherFileSystem = false;
};

// The parent directories come first because copy_file does not create them. It also throws when
// the target already exists, so a path can be filled only once per world.
void Executable(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::copy_file(FakeGamePath(), path);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

const Shape kShapes[] = {
    {"a copy onto a name two entries match without regard to case",
     [](GameWorld& w, const std::string&) {
       // On a disk that tells letter case apart these are two files, and "Conf.ini" is the exact
       // name of neither. With two candidates there is no single file it could mean, and the game
       // must not start.
       WriteFile(w.GameDir() + "/conf.ini", "one");
       WriteFile(w.GameDir() + "/CONF.INI", "two");
       WriteFile(w.ModDir() + "/Conf.ini", "mod");
       return FileElement("copy", "mod", "Conf.ini", "game", "Conf.ini");
     },
     "game", false},
    {"a move that takes the mode's program away",
     [](GameWorld&, const std::string&) { return FileElement("move", "game", "game", "mod", "game.bak"); }, "game",
     false},
    {"a copy that puts the mode's program in place",
     [](GameWorld& w, const std::string&) {
       // The program of mode "tools/run" is there only once the copy is done, so the checker has
       // to judge it on the disk as the steps would leave it. Only the directory is made
       // beforehand, since the copy needs it.
       Executable(w.ModDir() + "/run");
       std::filesystem::create_directories(w.GameDir() + "/tools");
       return FileElement("copy", "mod", "run", "game", "tools/run");
     },
     "tools/run", true},
    {"a copy whose source is a directory",
     [](GameWorld& w, const std::string&) {
       std::filesystem::create_directories(w.ModDir() + "/textures");
       return FileElement("copy", "mod", "textures", "game", "textures");
     },
     "game", false},
    {"a directory moved across file systems",
     [](GameWorld&, const std::string& other) {
       // Uses `other` without testing it: the row's last flag makes the loop skip it before this
       // lambda runs when there is no second file system.
       WriteFile(other + "/maps/a.map", "a");
       return FileElement("move", "mod", other + "/maps", "game", "maps");
     },
     "game", false, true},
    {"a copy into a directory an earlier move created",
     [](GameWorld& w, const std::string&) {
       // The second step depends on the first: game/maps comes from the move, so judging the copy
       // against the untouched disk would report a missing directory.
       WriteFile(w.ModDir() + "/maps/a.map", "a");
       WriteFile(w.ModDir() + "/b.map", "b");
       return FileElement("move", "mod", "maps", "game", "maps") +
              FileElement("copy", "mod", "b.map", "game", "maps/b.map");
     },
     "game", true},
    {"a copy into a directory an earlier move took away",
     [](GameWorld& w, const std::string&) {
       // The reverse case: game/data is on the disk when the check starts, but the first step
       // renames it to data.bak, which leaves data/b.txt without a parent directory.
       WriteFile(w.GameDir() + "/data/a.txt", "a");
       WriteFile(w.ModDir() + "/b.txt", "b");
       return FileElement("move", "game", "data", "mod", "data.bak") +
              FileElement("copy", "mod", "b.txt", "game", "data/b.txt");
     },
     "game", false},
    {"a directory moved below itself",
     [](GameWorld& w, const std::string&) {
       // The destination is spelt "Maps" and the directory "maps", so it lies inside its own
       // source only when letter case is ignored. A comparison of the names as written would not
       // see it.
       WriteFile(w.ModDir() + "/maps/a.map", "a");
       return FileElement("move", "mod", "maps", "mod", "Maps/inside");
     },
     "game", false},
    {"a file copied to a name written as a directory's",
     [](GameWorld& w, const std::string&) {
       WriteFile(w.ModDir() + "/a.txt", "a");
       return FileElement("copy", "mod", "a.txt", "game", "a.txt/");
     },
     "game", false},
    {"a file moved to a name written as a directory's",
     [](GameWorld& w, const std::string&) {
       // The literal ends in a single backslash, the other way to write the separator that the
       // copy above writes as a slash.
       WriteFile(w.ModDir() + "/a.txt", "a");
       return FileElement("move", "mod", "a.txt", "game", "a.txt\\");
     },
     "game", false},
    {"a file copied from a name written as a directory's, which an earlier copy put in place",
     [](GameWorld& w, const std::string&) {
       // b.txt is a file that exists only as the result of the first step, so the checker must
       // remember its type as well as its name to refuse "b.txt/" as a source.
       WriteFile(w.ModDir() + "/a.txt", "a");
       return FileElement("copy", "mod", "a.txt", "game", "b.txt") +
              FileElement("copy", "game", "b.txt/", "game", "c.txt");
     },
     "game", false},
    {"a directory moved onto a file, its name written with a separator after it",
     [](GameWorld& w, const std::string&) {
       // Here the destination name is taken by a regular file. The next row has the same separator
       // after the name but nothing in the way, and there the move succeeds.
       WriteFile(w.ModDir() + "/maps/a.map", "a");
       WriteFile(w.GameDir() + "/maps", "a file");
       return FileElement("move", "mod", "maps", "game", "maps/");
     },
     "game", false},
    {"a directory moved to a name written with a separator after it",
     [](GameWorld& w, const std::string&) {
       WriteFile(w.ModDir() + "/maps/a.map", "a");
       return FileElement("move", "mod", "maps/", "game", "maps/");
     },
     "game", true},
    {"a copy from a name an earlier move put in place, in other letters",
     [](GameWorld& w, const std::string&) {
       // "NEW.TXT" has to be matched without regard to case against a file that only the move puts
       // in the game directory, not just against what is on the disk at the start.
       WriteFile(w.ModDir() + "/new.txt", "new");
       return FileElement("move", "mod", "new.txt", "game", "new.txt") +
              FileElement("copy", "game", "NEW.TXT", "game", "copy.txt");
     },
     "game", true},
    // A name that continues a directory's name sorts between the directory
    // and what lies in it.
    {"a copy from where a moved directory was, beside a name that continues its name",
     [](GameWorld& w, const std::string&) {
       WriteFile(w.ModDir() + "/a.txt", "a");
       WriteFile(w.ModDir() + "/b.txt", "b");
       return FileElement("move", "mod", "a.txt", "game", "data/a.txt") +
              FileElement("move", "mod", "b.txt", "game", "data.txt") +
              FileElement("move", "game", "data", "mod", "moved") +
              FileElement("copy", "game", "data/a.txt", "game", "c.txt");
     },
     "game", false},
    {"a copy from where a moved directory went, beside a name that continues its name",
     [](GameWorld& w, const std::string&) {
       // In byte order '.' (0x2E) comes before '/' (0x2F), which gives data, data.txt, data/a.txt.
       // Carrying the contents along with data must therefore not stop at data.txt. If it did,
       // moved/a.txt would be unknown to the last step. The directory is made here because the
       // first move needs it as a parent.
       WriteFile(w.ModDir() + "/a.txt", "a");
       WriteFile(w.ModDir() + "/b.txt", "b");
       std::filesystem::create_directories(w.GameDir() + "/data");
       return FileElement("move", "mod", "a.txt", "game", "data/a.txt") +
              FileElement("move", "mod", "b.txt", "game", "data.txt") +
              FileElement("move", "game", "data", "mod", "moved") +
              FileElement("copy", "mod", "moved/a.txt", "game", "c.txt");
     },
     "game", true},
    {"links to a directory moved in, from the same and from another file system, and a dangling one",
     [](GameWorld& w, const std::string& other) {
       // The moves take the links themselves, not what they point to, so even the link whose
       // target does not exist must arrive. Two of them cross a file system boundary, where a
       // plain rename is impossible.
       std::filesystem::create_directories(w.ModDir() + "/textures");
       std::filesystem::create_directories(other + "/maps");
       std::filesystem::create_directory_symlink(w.ModDir() + "/textures", w.ModDir() + "/textures-link");
       std::filesystem::create_directory_symlink(other + "/maps", other + "/maps-link");
       std::filesystem::create_symlink(other + "/nothing", other + "/dangling");
       return FileElement("move", "mod", "textures-link", "game", "textures") +
              FileElement("move", "mod", other + "/maps-link", "game", "maps") +
              FileElement("move", "mod", other + "/dangling", "game", "dangling");
     },
     "game", true, true},
    {"a copy from a FIFO",
     [](GameWorld& w, const std::string&) {
       // Opening a FIFO for reading normally blocks until something opens it for writing, and
       // nothing does here. Both programs must turn it down by its type instead of waiting on it.
       mkfifo((w.ModDir() + "/pipe").c_str(), 0644);
       return FileElement("copy", "mod", "pipe", "game", "pipe.txt");
     },
     "game", false},
    {"a copy from a link to /dev/null",
     [](GameWorld& w, const std::string&) {
       // The link leads to a character device, which exists and can be read, so a test for mere
       // existence would let this copy pass.
       std::filesystem::create_symlink("/dev/null", w.ModDir() + "/null");
       return FileElement("copy", "mod", "null", "game", "null.txt");
     },
     "game", false},
};

}  // namespace

TEST(CheckAgrees, ReadyExactlyWhenTheLauncherStartsTheGame) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.what);
    // Declared outside the world and kept for the whole iteration, because the script refers to
    // files in it while both programs run. It is null where no second file system is to be had.
    const std::unique_ptr<TempDir> other = TempDirOnOtherFileSystem();
    // Skips this row alone; the other rows still run on a machine with a single file system.
    if (shape.needsOtherFileSystem && !other) continue;
    GameWorld world;
    const std::string files = shape.files(world, other ? other->Path() : "");
    world.WriteScript(
        ScriptWithFiles(world.GameDir(), world.ModDir(), files, "<defaultmode>" + shape.mode + "</defaultmode>"));

    // The checker has to run first: the launcher carries out the steps, and after it the checker
    // would see a different disk.
    const LaunchOutcome check = RunLauncher({.cwd = world.Cwd(), .program = CheckPath()});
    const LaunchOutcome session = world.Run({});
    // The launcher exits with 0 whether or not the game started, so its status cannot tell the
    // outcomes apart. What the game recorded decides instead.
    EXPECT_EQ(session.exitCode, 0);
    EXPECT_EQ(!world.Record().empty(), shape.gameStarts) << session.err;
    // The checker, unlike the launcher, puts its verdict in the exit status. On a mismatch both
    // outputs are printed, to show where the two part ways.
    EXPECT_EQ(check.exitCode, shape.gameStarts ? 0 : 1) << check.out << "\nthe launcher said:\n" << session.err;
  }
}

// A script saved with Windows line endings names "/bin/sh\r" as its
// interpreter: the program is there, yet cannot be started, and both say why.
TEST(CheckAgrees, BothNameAMissingInterpreter) {
  GameWorld world;
  // The line feed ends the first line and the carriage return before it stays part of the
  // interpreter's name, so starting the script fails with error 2 even though run.sh itself
  // exists.
  WriteFile(world.GameDir() + "/run.sh", "#!/bin/sh\r\necho hi\r\n");
  std::filesystem::permissions(world.GameDir() + "/run.sh", std::filesystem::perms::owner_all);
  world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(), "", "<defaultmode>run.sh</defaultmode>"));
  // Shared by both expectations, so the two programs must give the same reason word for word. The
  // doubled backslash means the message shows the two characters \r, not a raw carriage return.
  const std::string why =
      ": the interpreter its first line names, '/bin/sh\\r', does not exist (a script saved with Windows line endings)";

  const LaunchOutcome session = world.Run({});
  // The launcher's whole error output is compared, so an additional line would fail the test. Of
  // the checker's report only the sentence with the reason is looked for.
  EXPECT_EQ(session.err, "vantor: Execution of command '" + world.GameDir() +
                             "/run.sh' failed (error 2: no such file or directory)" + why + "\n" + kNotStartedLine);
  const LaunchOutcome check = RunLauncher({.cwd = world.Cwd(), .program = CheckPath()});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_TRUE(Contains(check.out, "cannot be started" + why)) << check.out;
}
