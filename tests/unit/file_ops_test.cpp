/*
 * Real files in temporary directories are copied, renamed and removed here, and each call's
 * returned errno number (0 for success) is checked together with what it left on disk. Most copy
 * tests run once for each way of making the temporary file, and some also with the source on a
 * second file system when there is one. Refused or failed calls are judged by comparing directory
 * listings, snapshots or contents, so a stray temporary file or a changed neighbour shows up as
 * well as a wrong result. Process-wide settings such as the umask and the file size limit are
 * changed through scope objects that put them back, even when an assertion leaves a test early.
 */
#include "platform/file_ops.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <random>

#include "platform/file_copy_linux.h"
#include "platform/file_ops_linux.h"
#include "tests/support/file_tree.h"
#include "tests/support/system_call_stop.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text.h"

namespace {

// Naming the way explicitly gets the named temporary file exercised even where the file system
// supports O_TMPFILE.
const CopyTempFile kTempFiles[] = {CopyTempFile::anonymousFirst, CopyTempFile::namedOnly};

// The mask drops the file type and keeps the set-ID and sticky bits with the nine permission bits.
// It follows symbolic links, and a path that cannot be read gives 0, because the structure starts
// zeroed.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// The umask belongs to the whole process, so files made by anyone while this object lives are
// affected. Keep its scope to the call under test.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : m_previous(umask(mask)) {}
  ~ScopedUmask() { umask(m_previous); }

 private:
  mode_t m_previous;
};

// Lets this process write no file beyond `bytes`, as a full disk would:
// writes past it fail with EFBIG.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_previous);
    // By default SIGXFSZ ends the process when a write passes the limit. Only with the signal
    // ignored does the write return EFBIG to the code being tested.
    m_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_previous;
    // Only the soft limit is lowered. An unprivileged process may raise that again up to the hard
    // limit, which the destructor depends on.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back before the signal handler, so there is no moment when the low limit is in
  // force and the signal could kill the process.
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_previous);
    signal(SIGXFSZ, m_handler);
  }

 private:
  rlimit m_previous{};
  sighandler_t m_handler;
};

const char* Describe(CopyTempFile temp) { return temp == CopyTempFile::namedOnly ? "named temp" : "O_TMPFILE"; }

// Runs `test(temp, sourceDirectory)` for each way of making the temporary
// file, with the source on the destination's file system and on another one.
template <typename Test>
void ForEachCopySetting(Test test) {
  // Null when there is no second file system, in which case the loop skips that source. This
  // directory outlives both rounds of the outer loop, so a test finds there the files of its
  // earlier round, while the other source directory is new each round.
  const std::unique_ptr<TempDir> other = TempDirOnOtherFileSystem();
  for (CopyTempFile temp : kTempFiles) {
    const TempDir sameFileSystem;
    const TempDir* const sources[] = {&sameFileSystem, other.get()};
    for (const TempDir* source : sources) {
      if (!source) continue;
      SCOPED_TRACE(std::string(Describe(temp)) + ", source in " + source->Path());
      test(temp, *source);
    }
  }
}

}  // namespace

TEST(CopyWithoutReplacing, CopiesEveryByteAndThePermissionBitsWhateverTheUmask) {
  ForEachCopySetting([](CopyTempFile temp, const TempDir& sourceDir) {
    // The sizes cover an empty file, a single byte, and 3145728 + 123 = 3145851 bytes, which is
    // not a whole number of blocks and so leaves a short last piece.
    for (size_t size : {size_t{0}, size_t{1}, size_t{(3 << 20) + 123}}) {
      SCOPED_TRACE(size);
      const TempDir target;
      const std::string content = RandomBytes(size);
      const std::string source = sourceDir / ("source-" + std::to_string(size));
      WriteFileWithMode(source, content, 0751);
      // Set after the source is written, so it affects only the copy. A file merely created with
      // mode 0751 would come out as 0751 & ~077 = 0700, so the check for 0751 shows that the bits
      // are set regardless of the mask.
      const ScopedUmask umask(077);

      ASSERT_EQ(CopyWithoutReplacing(source, target / "copy", temp), 0);

      EXPECT_TRUE(ReadFile(target / "copy") == content);
      EXPECT_EQ(ModeOf(target / "copy"), 0751u);
      // The copy being the only entry shows that no temporary name was left beside it.
      EXPECT_EQ(EntryNames(target.Path()), std::vector<std::string>{"copy"});
      EXPECT_TRUE(ReadFile(source) == content);
    }
  });
}

// Files under /proc (and on some FUSE file systems) say they are empty and
// are not.
TEST(CopyWithoutReplacing, ReadsToTheEndWhateverTheSizeSays) {
  const std::string source = "/proc/self/mountinfo";
  struct stat info {};
  ASSERT_EQ(stat(source.c_str(), &info), 0);
  // This is the premise of the test: code that trusted the size would copy nothing and still
  // report success.
  ASSERT_EQ(info.st_size, 0);
  for (CopyTempFile temp : kTempFiles) {
    SCOPED_TRACE(Describe(temp));
    const TempDir target;
    ASSERT_EQ(CopyWithoutReplacing(source, target / "copy", temp), 0);
    const std::string copied = ReadFile(target / "copy");
    // The line for the root mount has this text between its fields. The contents are not compared
    // in full, since mounts may change between two reads.
    EXPECT_NE(copied.find(" / "), std::string::npos) << copied;
  }
}

// Files under /sys say they hold a page and hold a few bytes: the copy has
// those bytes and no more.
TEST(CopyWithoutReplacing, StopsAtTheEndWhereTheSizeSaysMore) {
  const std::string source = "/sys/devices/system/cpu/online";
  struct stat info {};
  if (stat(source.c_str(), &info) != 0) GTEST_SKIP() << source << " is not there";
  const std::string content = ReadFile(source);
  // Without a size larger than the content, the test would pass without proving anything.
  ASSERT_LT(static_cast<off_t>(content.size()), info.st_size);
  for (CopyTempFile temp : kTempFiles) {
    SCOPED_TRACE(Describe(temp));
    const TempDir target;
    ASSERT_EQ(CopyWithoutReplacing(source, target / "copy", temp), 0);
    EXPECT_EQ(ReadFile(target / "copy"), content);
  }
}

// Times a read leaves alone (the access after the modification, within a
// day), so that looking at a file does not change what is compared.
const Attributes kMoveAttributes{
    {time(nullptr) - 3600, 123456789}, {time(nullptr) - 7200, 987654321}, {1234, 5678}, {{"vantor", "kept"}}};

TEST(CopyWithoutReplacing, ForAMoveKeepsLinksModeBitsTimesOwnersAndAttributes) {
  ForEachCopySetting([](CopyTempFile temp, const TempDir& sourceDir) {
    // The number in both names keeps the two rounds apart in the directory they share on the other
    // file system. With one fixed name, making the link in the second round would fail with
    // EEXIST.
    const std::string file = sourceDir / ("setid-" + std::to_string(static_cast<int>(temp)));
    const std::string link = sourceDir / ("link-" + std::to_string(static_cast<int>(temp)));
    WriteFile(file, "runs as its owner");
    SetAttributes(file, kMoveAttributes);
    chmod(file.c_str(), 07755);  // after the owner, which clears the set-ID bits
    // The target need not exist: a move has to carry over the link's own text, not the file it
    // points to.
    ASSERT_EQ(symlink("../elsewhere/target", link.c_str()), 0);
    SetAttributes(link, kMoveAttributes);
    for (const std::string& source : {file, link}) {
      SCOPED_TRACE(source);
      const TempDir target;
      // Taken before the copy, so that any change the copy makes to its source's attributes cannot
      // slip into the expected value.
      const std::string before = DescribeAttributes(source);

      ASSERT_EQ(CopyWithoutReplacing(source, target / "moved", temp, CopyKeeps::everything), 0);
      EXPECT_EQ(DescribeAttributes(target / "moved"), before);
      EXPECT_EQ(EntryNames(target.Path()), std::vector<std::string>{"moved"});
      // Snapshot keys are paths relative to the directory, and the + 1 skips the slash. With a
      // directory path of 8 characters, the slash is at index 8 and the key starts at index 9.
      EXPECT_EQ(SnapshotTree(target.Path()).at("moved"),
                SnapshotTree(sourceDir.Path()).at(source.substr(sourceDir.Path().size() + 1)));
      // Keeping everything does not loosen the rule against replacing: a second run meets the
      // entry the first one made, be it a file or a link.
      EXPECT_EQ(CopyWithoutReplacing(source, target / "moved", temp, CopyKeeps::everything), EEXIST);
    }
  });
}

TEST(CopyWithoutReplacing, LeavesNothingBehindWhenTheDiskFillsUp) {
  ForEachCopySetting([](CopyTempFile temp, const TempDir& sourceDir) {
    const TempDir target;
    // The 3 MiB source has to be written before the 1 MiB limit applies, or this write would fail
    // instead of the copy.
    WriteFile(sourceDir / "big", RandomBytes(3 << 20));
    int result;
    {
      // The limit holds for the whole process, so the inner block ends it before the checks below
      // run.
      const ScopedFileSizeLimit limit(1 << 20);
      result = CopyWithoutReplacing(sourceDir / "big", target / "copy", temp);
    }
    EXPECT_EQ(result, EFBIG);
    EXPECT_TRUE(EntryNames(target.Path()).empty());
  });
}

TEST(CopyWithoutReplacing, NeverReplacesWhatIsAtTheDestination) {
  // A dangling link is the subtle one: an existence check that follows links would find nothing
  // there, yet the name is taken. The directory shows that a copy is not placed inside it either.
  const struct {
    const char* what;
    void (*make)(const std::string& path);
  } kDestinations[] = {
      {"file", [](const std::string& path) { WriteFileWithMode(path, "old", 0600); }},
      {"dangling link", [](const std::string& path) { ASSERT_EQ(symlink("nowhere", path.c_str()), 0); }},
      {"directory", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }},
  };
  for (CopyTempFile temp : kTempFiles) {
    for (const auto& destination : kDestinations) {
      SCOPED_TRACE(std::string(Describe(temp)) + ", " + destination.what);
      const TempDir dir;
      WriteFile(dir / "source", "new");
      destination.make(dir / "target");
      // The snapshot also holds the source, so the comparison after the call covers the source,
      // the destination and any leftover temporary file.
      const TreeSnapshot before = SnapshotTree(dir.Path());

      EXPECT_EQ(CopyWithoutReplacing(dir / "source", dir / "target", temp), EEXIST);
      EXPECT_TRUE(SameTree(SnapshotTree(dir.Path()), before));
    }
  }
}

// The early existence check is only a quick answer; publishing the copy is
// what must refuse a file that appeared after it, and leave no temporary file.
// The copy is stopped on a system call while the destination is made: just
// after the check, and at the publishing itself.
TEST(CopyWithoutReplacing, NeverReplacesAFileThatAppearsWhileItCopies) {
  // The publishing call depends on the temporary file: an anonymous one has no name and is linked
  // in, a named one is renamed. Each way is therefore paired with its own system call, besides the
  // opening of the source that both share.
  const struct {
    CopyTempFile temp;
    const char* when;
    long systemCall;
  } kCases[] = {
      {CopyTempFile::anonymousFirst, "as the source opens", SYS_openat},
      {CopyTempFile::anonymousFirst, "as the copy is linked in", SYS_linkat},
      {CopyTempFile::namedOnly, "as the source opens", SYS_openat},
      {CopyTempFile::namedOnly, "as the copy is renamed into place", SYS_renameat2},
  };
  for (const auto& c : kCases) {
    for (CopyKeeps keeps : {CopyKeeps::permissions, CopyKeeps::everything}) {
      SCOPED_TRACE(std::string(Describe(c.temp)) + ", " + c.when +
                   (keeps == CopyKeeps::everything ? ", for a move" : ", for a copy"));
      const TempDir sources, target;
      WriteFile(sources / "source", "the mod's");
      const std::string destination = target / "copy";
      std::string appeared;  // the destination's entry in a snapshot
      // The copy runs in a traced child and its result comes back as the exit code, which has room
      // for errno numbers such as EEXIST (17). The second function runs in the test while the
      // child is held at the system call.
      const StoppedRun run = RunStoppingAtSystemCall(
          c.systemCall, [&] { return CopyWithoutReplacing(sources / "source", destination, c.temp, keeps); },
          [&] {
            WriteFileWithMode(destination, "the player's own", 0600);
            // Recorded with attributes right after the file is made, so that a later change to its
            // times or mode counts as a failure, not just a change of content.
            appeared = SnapshotTreeWithAttributes(target.Path())["copy"];
          });
      if (!run.traced) GTEST_SKIP() << "this process may not trace its children";

      // Being unable to trace skips the test, but a traced copy that never reached the call fails
      // it, because then the file did not appear at the intended moment.
      ASSERT_TRUE(run.stopped) << "the copy made no system call " << c.systemCall;
      EXPECT_EQ(run.exitCode, EEXIST);
      EXPECT_TRUE(SameTree(SnapshotTreeWithAttributes(target.Path()), TreeSnapshot{{"copy", appeared}}));
    }
  }
}

// Opening a FIFO for reading normally blocks until a writer comes, and none ever does here, so a
// copy that opened it that way would hang the test instead of failing it.
TEST(CopyWithoutReplacing, RefusesSourcesThatAreNotRegularFilesWithoutWaiting) {
  const TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir / "directory").c_str(), 0700), 0);
  const struct {
    const char* source;
    int error;
  } kSources[] = {{"fifo", EINVAL}, {"directory", EISDIR}, {"missing", ENOENT}};
  const TreeSnapshot before = SnapshotTree(dir.Path());
  for (const auto& source : kSources) {
    SCOPED_TRACE(source.source);
    EXPECT_EQ(CopyWithoutReplacing(dir / source.source, dir / "copy"), source.error);
    EXPECT_TRUE(SameTree(SnapshotTree(dir.Path()), before));
  }
}

// The unchanged snapshot matters as much as ENOENT: it shows that the parent directory was not
// made on the way to failing.
TEST(CopyWithoutReplacing, NeverCreatesAMissingDirectory) {
  for (CopyTempFile temp : kTempFiles) {
    SCOPED_TRACE(Describe(temp));
    const TempDir dir;
    WriteFile(dir / "source", "data");
    const TreeSnapshot before = SnapshotTree(dir.Path());

    EXPECT_EQ(CopyWithoutReplacing(dir / "source", dir / "missing/copy", temp), ENOENT);
    EXPECT_TRUE(SameTree(SnapshotTree(dir.Path()), before));
  }
}

TEST(SystemFileOps, RenameNoReplaceMovesOnlyOntoAFreeName) {
  const TempDir dir;
  WriteFileWithMode(dir / "a", "A", 0644);
  WriteFileWithMode(dir / "b", "B", 0644);
  FileOps& files = SystemFileOps();

  EXPECT_EQ(files.RenameNoReplace(dir / "a", dir / "b"), EEXIST);
  EXPECT_EQ(files.RenameNoReplace(dir / "a", dir / "missing/a"), ENOENT);
  // Each entry reads as type, octal mode and content, so this shows that both refused renames left
  // both files as they were.
  EXPECT_TRUE(SameTree(SnapshotTree(dir.Path()), (TreeSnapshot{{"a", "file 644 A"}, {"b", "file 644 B"}})));

  EXPECT_EQ(files.RenameNoReplace(dir / "a", dir / "c"), 0);
  EXPECT_TRUE(SameTree(SnapshotTree(dir.Path()), (TreeSnapshot{{"b", "file 644 B"}, {"c", "file 644 A"}})));
}

// A missing file and a directory must give different errors. The roll-back counts a copy that is
// already gone (ENOENT) as removed, but stops at other failures.
TEST(SystemFileOps, RemoveDeletesFilesButNeverDirectories) {
  const TempDir dir;
  WriteFile(dir / "file", "x");
  ASSERT_EQ(mkdir((dir / "directory").c_str(), 0700), 0);
  FileOps& files = SystemFileOps();

  EXPECT_EQ(files.Remove(dir / "file"), 0);
  EXPECT_EQ(files.Remove(dir / "file"), ENOENT);
  EXPECT_EQ(files.Remove(dir / "directory"), EISDIR);
  EXPECT_EQ(EntryNames(dir.Path()), std::vector<std::string>{"directory"});
}

// vantor-check's simulation finds a copy's faults in this order: what is
// wrong with the source comes before a destination that exists.
TEST(SystemFileOps, ACopyReportsItsSourceBeforeAnExistingDestination) {
  // The destination exists in every call below, so code that looked at it first would answer
  // EEXIST each time.
  const TempDir dir;
  WriteFile(dir / "copy", "old");
  ASSERT_EQ(mkdir((dir / "directory").c_str(), 0700), 0);
  // Mode 0200 lets the owner write but not read. Root is not bound by it, hence the condition on
  // the check further down.
  WriteFileWithMode(dir / "unreadable", "secret", 0200);
  FileOps& files = SystemFileOps();

  EXPECT_EQ(files.CopyNoReplace(dir / "missing", dir / "copy"), ENOENT);
  EXPECT_EQ(files.CopyNoReplace(dir / "directory", dir / "copy"), EISDIR);
  if (geteuid() != 0) {
    EXPECT_EQ(files.CopyNoReplace(dir / "unreadable", dir / "copy"), EACCES);
  }
  EXPECT_EQ(ReadFile(dir / "copy"), "old");
}

TEST(SystemFileOps, CopyNoReplaceIsTheCopyWithoutReplacing) {
  const TempDir dir;
  WriteFileWithMode(dir / "source", "data", 0640);

  EXPECT_EQ(SystemFileOps().CopyNoReplace(dir / "source", dir / "copy"), 0);
  // The same call again now finds its own first copy in the way.
  EXPECT_EQ(SystemFileOps().CopyNoReplace(dir / "source", dir / "copy"), EEXIST);
  EXPECT_TRUE(
      SameTree(SnapshotTree(dir.Path()), (TreeSnapshot{{"copy", "file 640 data"}, {"source", "file 640 data"}})));
}

namespace {

// Runs `call` in a child process as nobody when the tests run as root, so
// that directory permissions bind it; gives its result.
int AsUnprivileged(const std::function<int()>& call) {
  if (geteuid() != 0) return call();
  const pid_t child = fork();
  if (child == 0) {
    // The group has to change first, since after giving up root's user ID the process may no
    // longer change it. The exit code 255 for a failed switch lies outside Linux's errno numbers,
    // so it cannot pass for a result of the call.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(255);
    // The exit status carries only 8 bits, so the call must return a value from 0 to 255. _exit
    // avoids running the exit handlers and flushing the buffers inherited from the test process.
    _exit(call());
  }
  int status = 0;
  // A failed fork or wait, or a child killed by a signal, gives -1, which matches no errno number.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The child needs to own what it works on, or it would be refused for the wrong reason. Without
// root there is no change of user, and the files already belong to the caller. A failed assertion
// leaves only this helper, not the test that called it.
void GiveToNobody(const std::vector<std::string>& paths) {
  if (geteuid() != 0) return;
  for (const std::string& path : paths) ASSERT_EQ(lchown(path.c_str(), 65534, 65534), 0) << path;
}

}  // namespace

// The fallback for file systems that refuse RENAME_NOREPLACE.
TEST(RenameByLinkThenUnlink, MovesOnlyOntoAFreeNameAndLeavesOnlyTheOldNameWhenItFails) {
  TempDir dir;
  WriteFileWithMode(dir / "from/a", "A", 0644);
  WriteFileWithMode(dir / "to/b", "B", 0644);
  EXPECT_EQ(RenameByLinkThenUnlink(dir / "from/a", dir / "to/b"), EEXIST);
  EXPECT_EQ(ReadFile(dir / "from/a"), "A");
  EXPECT_EQ(ReadFile(dir / "to/b"), "B");

  EXPECT_EQ(RenameByLinkThenUnlink(dir / "from/a", dir / "to/a"), 0);
  EXPECT_FALSE(PathExists(dir / "from/a"));
  EXPECT_EQ(ReadFile(dir / "to/a"), "A");

  // The link can be made, but the old name cannot be removed from a
  // read-only directory: the new link must go again.
  WriteFileWithMode(dir / "from/c", "C", 0644);
  // Both directories change owner, so that making the link in the second one is allowed and only
  // removing the old name can fail.
  GiveToNobody({dir.Path(), dir / "from", dir / "from/c", dir / "to"});
  // Removing a name needs write permission on its directory, not on the file. Mode 0555 still lets
  // the old name be found and linked from.
  chmod((dir / "from").c_str(), 0555);
  // Taken after the ownership and mode changes, so the only difference it could show is one made
  // by the call, such as a link left at the new name.
  const TreeSnapshot before = SnapshotTree(dir.Path());
  EXPECT_EQ(AsUnprivileged([&] { return RenameByLinkThenUnlink(dir / "from/c", dir / "to/c"); }), EACCES);
  EXPECT_TRUE(SameTree(SnapshotTree(dir.Path()), before));
  // Write permission comes back so that an unprivileged user can delete the directory's contents
  // again.
  chmod((dir / "from").c_str(), 0755);
}
