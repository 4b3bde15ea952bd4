// The simulated disk vantor-check runs the launcher's steps over answers as
// the real disk does: the same operations on a real tree and on the
// simulation of a twin of it, compared after each one, over names that sort
// awkwardly, symbolic links and files that are not regular.
#include "check/simulated_disk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/file_ops.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_dir.h"

namespace {

// A tree on the usual file system ("t/...") and a folder on another one
// ("o/...") where there is one.
class Twin {
 public:
  Twin() : m_other(TempDirOnOtherFileSystem()) {}
  bool HasOther() const { return m_other != nullptr; }
  std::string Path(const std::string& written) const {
    // Both prefixes are two characters long and are cut off, so "t/data/a.txt" becomes data/a.txt
    // below the root. A trailing separator, as in "t/empty/", is passed on, since some steps
    // depend on it.
    if (written.compare(0, 2, "o/") == 0) return m_other->Path() + "/" + written.substr(2);
    return m_root / written.substr(2);
  }
  // Lays out the awkward names: a directory beside names that sort between
  // it and what lies in it, another in other letters, links of each kind
  // and a FIFO.
  void Lay() const {
    // In byte order '-' and '.' come before '/', so "data-" and "data.txt" sort between "data" and
    // "data/a.txt". A simulation that took whatever follows a directory's name in a sorted list
    // for its contents would go wrong here.
    WriteFile(Path("t/data/a.txt"), "a");
    WriteFile(Path("t/data/sub/s.txt"), "s");
    WriteFile(Path("t/data.txt"), "data.txt");
    WriteFile(Path("t/data-"), "data-");
    WriteFile(Path("t/Data0"), "Data0");
    WriteFile(Path("t/b.txt"), "b");
    std::filesystem::create_directories(Path("t/empty"));
    WriteFile(Path("t/targets/f.txt"), "target");
    std::filesystem::create_directories(Path("t/targets/d/in"));
    std::filesystem::create_symlink(Path("t/targets/f.txt"), Path("t/to-file"));
    std::filesystem::create_directory_symlink(Path("t/targets/d"), Path("t/to-dir"));
    // No step creates t/nothing, so the link is there while its target is not.
    std::filesystem::create_symlink(Path("t/nothing"), Path("t/dangling"));
    // Leads to a device, so a copy that follows the link meets something other than a regular
    // file.
    std::filesystem::create_symlink("/dev/null", Path("t/to-null"));
    // Opening a FIFO to read waits for a writer, and there is none here, so a copy that simply
    // opened it would hang the test.
    mkfifo(Path("t/fifo").c_str(), 0644);
    if (!m_other) return;
    WriteFile(Path("o/far.txt"), "far");
    std::filesystem::create_directories(Path("o/dir/in"));
    std::filesystem::create_directories(Path("o/keep/in"));
    // The link lies on one file system and the directory it leads to on another, so an answer that
    // mixes up the two shows in the numbers Described prints.
    std::filesystem::create_directory_symlink(Path("o/keep"), Path("t/to-other-dir"));
    std::filesystem::create_symlink(Path("o/nothing"), Path("o/dangling"));
  }

 private:
  TempDir m_root;
  std::unique_ptr<TempDir> m_other;
};

enum class Op { rename, copy, copyForMove, remove };
// A remove step has no destination and leaves `to` null.
struct Step {
  Op op;
  const char* from;
  const char* to;
};

// Runs the step through whichever FileOps it is given, so the real and the simulated disk are
// driven by the same code, and hands back the operation's own result for the test to compare.
int Take(FileOps& files, const Step& step, const Twin& twin) {
  const std::string from = twin.Path(step.from), to = step.to ? twin.Path(step.to) : "";
  switch (step.op) {
    case Op::rename:
      return files.RenameNoReplace(from, to);
    case Op::copy:
      return files.CopyNoReplace(from, to);
    case Op::copyForMove:
      return files.CopyForMove(from, to);
    case Op::remove:
      return files.Remove(from);
  }
  return -1;
}

// Every path below the tree and the other folder, as written: those the
// real tree holds now and those it held before.
std::vector<std::string> Probes(const Twin& twin, std::vector<std::string> known) {
  for (const char* top : {"t", "o"}) {
    const std::string root = twin.Path(std::string(top) + "/");
    std::error_code ignored;
    for (auto entry = std::filesystem::recursive_directory_iterator(root, ignored);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored))
      known.push_back(std::string(top) + "/" + std::filesystem::relative(entry->path(), root).string());
  }
  // std::unique drops only neighbouring duplicates, so the sort has to come first.
  std::sort(known.begin(), known.end());
  known.erase(std::unique(known.begin(), known.end()), known.end());
  return known;
}

// Turns the facts into one text, so that a failed comparison can be read. For an entry that does
// not exist the other fields are left out and so are not compared.
std::string Described(const EntryFacts& facts) {
  if (!facts.exists) return "nothing";
  return std::string(facts.link ? "link " : "") +
         (facts.directory ? "directory"
          : facts.regular ? "file"
                          : "other") +
         " on " + std::to_string(facts.fileSystem) + "/" + std::to_string(facts.ownFileSystem);
}

// A directory lists its entries in no set order, so both sides are sorted before they are
// compared.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// The real tree after each step, against the simulation of its twin.
void ExpectTheSame(const Twin& real, const Twin& simulated, SimulatedDisk& disk, std::vector<std::string>& seen) {
  // The caller keeps `seen` from step to step, so vacated names are still asked about: once t/data
  // has moved to t/moved, t/data/a.txt must be nothing on both disks.
  seen = Probes(real, seen);
  for (const std::string& probe : seen) {
    SCOPED_TRACE(probe);
    const EntryFacts facts = FactsOf(real.Path(probe)), simulatedFacts = disk.FactsAt(simulated.Path(probe));
    EXPECT_EQ(Described(simulatedFacts), Described(facts));
    EXPECT_EQ(disk.Exists(simulated.Path(probe)), facts.exists);
    // One side calling it a directory is enough, so the listings are compared even when the two
    // disagree on what the entry is.
    if (facts.directory || simulatedFacts.directory) {
      EXPECT_EQ(Sorted(disk.EntryNames(simulated.Path(probe))), Sorted(RealDisk().EntryNames(real.Path(probe))));
    }
  }
}

TEST(SimulatedDisk, AnswersAsTheRealDiskAfterEveryOperation) {
  // Each step works on what the ones before it left, and some are meant to fail: t/data cannot
  // move below itself, and after o/b.txt has gone to o/dir/b.txt a second rename of it finds no
  // source. A failure is compared by its error, just as a success is.
  const struct {
    const char* name;
    bool needsOther;
    std::vector<Step> steps;
  } cases[] = {
      {"a directory moved away beside names that sort between it and what it holds",
       false,
       {{Op::rename, "t/data", "t/moved"},
        {Op::copy, "t/moved/a.txt", "t/data.txt.copy"},
        {Op::rename, "t/moved/sub/s.txt", "t/data-/x"},
        {Op::rename, "t/b.txt", "t/data"},
        {Op::rename, "t/data.txt", "t/moved/data.txt"},
        {Op::remove, "t/moved/a.txt", nullptr}}},
      {"a name written with a separator after it, and a directory moved below itself",
       false,
       {{Op::rename, "t/b.txt", "t/b.txt/"},
        {Op::rename, "t/data", "t/data/sub/deeper"},
        {Op::rename, "t/empty/", "t/Data0/"},
        {Op::rename, "t/empty/", "t/empty2/"}}},
      {"links moved as links, and copies that follow them",
       false,
       {{Op::rename, "t/to-dir", "t/empty/to-dir"},
        {Op::copy, "t/empty/to-dir/in", "t/via-link"},
        {Op::copy, "t/to-file", "t/followed.txt"},
        {Op::copyForMove, "t/to-file", "t/link-copy"},
        {Op::copy, "t/dangling", "t/dangling-copy"},
        {Op::copyForMove, "t/dangling", "t/dangling-kept"},
        {Op::rename, "t/dangling", "t/empty/dangling"},
        {Op::copy, "t/to-dir", "t/dir-copy"},
        {Op::remove, "t/empty/to-dir", nullptr},
        {Op::remove, "t/empty/dangling", nullptr}}},
      {"links whose targets steps move away and back",
       false,
       {{Op::rename, "t/targets/f.txt", "t/f.moved"},
        {Op::copy, "t/to-file", "t/from-dangling"},
        {Op::rename, "t/targets/d", "t/d.moved"},
        {Op::copy, "t/to-dir/in", "t/through"},
        {Op::rename, "t/f.moved", "t/targets/f.txt"},
        {Op::rename, "t/d.moved", "t/targets/d"},
        {Op::copy, "t/to-file", "t/followed-again.txt"}}},
      {"what is not a regular file",
       false,
       {{Op::copy, "t/fifo", "t/fifo-copy"},
        {Op::copy, "t/to-null", "t/null-copy"},
        {Op::copyForMove, "t/fifo", "t/fifo-moved"},
        {Op::rename, "t/fifo", "t/empty/fifo"},
        {Op::remove, "t/empty", nullptr}}},
      {"across file systems: links, a copy made there, and a directory",
       true,
       {{Op::rename, "t/to-other-dir", "o/to-other-dir"},
        {Op::copyForMove, "t/to-other-dir", "o/to-other-dir"},
        {Op::rename, "o/dangling", "t/dangling-here"},
        {Op::copyForMove, "o/dangling", "t/dangling-here"},
        {Op::copy, "t/b.txt", "o/b.txt"},
        {Op::rename, "o/b.txt", "o/dir/b.txt"},
        {Op::rename, "o/b.txt", "t/b2.txt"},
        {Op::rename, "o/dir", "t/dir"},
        {Op::copyForMove, "o/far.txt", "t/far.txt"}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const Twin real, simulated;
    // GTEST_SKIP would leave the whole test function here, and with it any case further down the
    // table.
    if (test.needsOther && !real.HasOther()) continue;
    real.Lay();
    simulated.Lay();
    RememberedDisk remembered;
    SimulatedDisk disk(remembered);
    std::vector<std::string> seen;
    // Compared once before the first step. This checks the starting answers and fills `seen` with
    // the laid-out names, without which those the first step vacates would not be probed.
    ExpectTheSame(real, simulated, disk, seen);
    for (const Step& step : test.steps) {
      SCOPED_TRACE(std::string(step.from) + " -> " + (step.to ? step.to : ""));
      EXPECT_EQ(Take(disk, step, simulated), Take(SystemFileOps(), step, real));
      ExpectTheSame(real, simulated, disk, seen);
    }
  }
}

}  // namespace
