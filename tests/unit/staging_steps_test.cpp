#include "staging/staging_steps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "tests/support/fault_file_ops.h"
#include "tests/support/file_tree.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

const char kFileExists[] = " (error 17: file exists)";

// A mod directory holding the files to stage and an empty game directory.
class StagingTree {
 public:
  StagingTree() {
    WriteFileWithMode(Mod("a.ini"), "mod a", 0644);
    WriteFileWithMode(Mod("b.ini"), "mod b", 0600);
    WriteFileWithMode(Mod("c.ini"), "mod c", 0640);
    WriteFileWithMode(Mod("x.dat"), "mod x", 0755);
    WriteFileWithMode(Mod("y.dat"), "mod y", 0444);
    mkdir(Game("").c_str(), 0755);
  }

  std::string Mod(const std::string& name) const { return m_dir / ("mod/" + name); }
  std::string Game(const std::string& name) const { return m_dir / ("game/" + name); }
  FilePair ModToGame(const std::string& name) const { return {Mod(name), Game(name)}; }
  TreeSnapshot Snapshot() const { return SnapshotTree(m_dir.Path()); }

 private:
  TempDir m_dir;
};

// `tree` after the mod file `name` was moved or copied into the game directory.
TreeSnapshot MovedToGame(TreeSnapshot tree, const std::string& name) {
  tree["game/" + name] = tree.at("mod/" + name);
  tree.erase("mod/" + name);
  return tree;
}
TreeSnapshot CopiedToGame(TreeSnapshot tree, const std::string& name) {
  tree["game/" + name] = tree.at("mod/" + name);
  return tree;
}

std::string CopyFailure(const FilePair& pair, const std::string& suffix) {
  return "Failed to copy the file '" + pair.source + "' to '" + pair.destination + "'" + suffix;
}

// A refusal by the folder's permissions names the folder too.
std::string RemovalFailure(const std::string& path, const std::string& suffix) {
  const std::string folder = suffix == " (error 13: permission denied)"
                                 ? ": the folder '" + path.substr(0, path.rfind('/')) + "' is read-only for you"
                                 : "";
  return "File '" + path + "' couldn't be removed" + suffix + folder;
}

std::pair<int, int> Counts(const StagingProgress& progress) { return {progress.moves, progress.copies}; }

// Asks to stop once it has been asked `stepsBeforeStop` times.
class StopAfter : public StagingWatch {
 public:
  explicit StopAfter(int stepsBeforeStop) : m_left(stepsBeforeStop) {}
  void BeforeStep(const StepStart&) override {}
  bool StopRequested() override { return m_left-- <= 0; }

 private:
  int m_left;
};

class StagingStepsTest : public ::testing::Test {
 protected:
  bool Apply(const FileList& moves, const FileList& copies) {
    return ApplyStaging(StepsAsGiven(moves, copies), progress, files, nullptr);
  }
  void RollBack(const FileList& moves, const FileList& copies) {
    RollBackStaging(StepsAsGiven(moves, copies), progress, files);
  }

  StagingTree tree;
  LogCapture log;
  FaultFileOps files;
  StagingProgress progress;
};

}  // namespace

TEST_F(StagingStepsTest, EmptyListsTouchNothing) {
  EXPECT_TRUE(Apply({}, {}));
  RollBack({}, {});
  EXPECT_EQ(files.OperationCount(), 0);
  EXPECT_EQ(Counts(progress), std::make_pair(0, 0));
}

TEST_F(StagingStepsTest, AppliesEveryStepKeepingModesAndRollsBackToTheSameTree) {
  const FileList moves{tree.ModToGame("a.ini"), tree.ModToGame("b.ini")};
  const FileList copies{tree.ModToGame("x.dat"), tree.ModToGame("y.dat")};
  const TreeSnapshot before = tree.Snapshot();

  EXPECT_TRUE(Apply(moves, copies));
  EXPECT_EQ(Counts(progress), std::make_pair(2, 2));
  EXPECT_TRUE(
      SameTree(tree.Snapshot(),
               CopiedToGame(CopiedToGame(MovedToGame(MovedToGame(before, "a.ini"), "b.ini"), "x.dat"), "y.dat")));

  RollBack(moves, copies);
  EXPECT_EQ(Counts(progress), std::make_pair(0, 0));
  EXPECT_TRUE(SameTree(tree.Snapshot(), before));
  EXPECT_TRUE(log.Errors().empty());
}

// The copy takes the name the move has just freed, so it works only after the
// move, and the move can go back only once the copy is gone.
TEST_F(StagingStepsTest, MovesComeBeforeCopiesAndAreUndoneAfterThem) {
  const FileList moves{tree.ModToGame("a.ini")};
  const FileList copies{{tree.Mod("x.dat"), tree.Mod("a.ini")}};
  const TreeSnapshot before = tree.Snapshot();

  EXPECT_TRUE(Apply(moves, copies));
  RollBack(moves, copies);
  EXPECT_TRUE(SameTree(tree.Snapshot(), before));
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(StagingStepsTest, AMoveOntoAnExistingFileFailsAndOnlyTheEarlierMovesAreUndone) {
  WriteFileWithMode(tree.Game("b.ini"), "game b", 0644);
  const FileList moves{tree.ModToGame("a.ini"), tree.ModToGame("b.ini"), tree.ModToGame("c.ini")};
  const FileList copies{tree.ModToGame("x.dat")};
  const TreeSnapshot before = tree.Snapshot();

  EXPECT_FALSE(Apply(moves, copies));
  EXPECT_EQ(Counts(progress), std::make_pair(1, 0));
  EXPECT_TRUE(SameTree(tree.Snapshot(), MovedToGame(before, "a.ini")));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{CopyFailure(moves[1], kFileExists)});

  RollBack(moves, copies);
  EXPECT_EQ(Counts(progress), std::make_pair(0, 0));
  EXPECT_TRUE(SameTree(tree.Snapshot(), before));
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(StagingStepsTest, ACopyOntoAnExistingFileFailsAndThatFileIsLeftAlone) {
  WriteFileWithMode(tree.Game("y.dat"), "game y", 0600);
  const FileList moves{tree.ModToGame("a.ini")};
  const FileList copies{tree.ModToGame("x.dat"), tree.ModToGame("y.dat")};
  const TreeSnapshot before = tree.Snapshot();

  EXPECT_FALSE(Apply(moves, copies));
  EXPECT_EQ(Counts(progress), std::make_pair(1, 1));
  EXPECT_TRUE(SameTree(tree.Snapshot(), CopiedToGame(MovedToGame(before, "a.ini"), "x.dat")));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{CopyFailure(copies[1], kFileExists)});

  RollBack(moves, copies);
  EXPECT_TRUE(SameTree(tree.Snapshot(), before));
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(StagingStepsTest, ACopyIntoAMissingDirectoryFailsAndCreatesNothing) {
  const FileList copies{{tree.Mod("x.dat"), tree.Game("missing/x.dat")}};
  const TreeSnapshot before = tree.Snapshot();

  EXPECT_FALSE(Apply({}, copies));
  EXPECT_EQ(Counts(progress), std::make_pair(0, 0));
  EXPECT_TRUE(SameTree(tree.Snapshot(), before));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{CopyFailure(copies[0], " (error 2: no such file or directory)")});
}

TEST_F(StagingStepsTest, AFailedRemovalIsReportedAndStopsTheWholeRollBack) {
  const FileList moves{tree.ModToGame("a.ini")};
  const FileList copies{tree.ModToGame("x.dat"), tree.ModToGame("y.dat"), tree.ModToGame("c.ini")};
  files.FailOperation(6, EBUSY);  // 1-4 apply; 5 removes c.ini, 6 y.dat
  ASSERT_TRUE(Apply(moves, copies));
  TreeSnapshot expected = tree.Snapshot();
  expected.erase("game/c.ini");

  RollBack(moves, copies);
  EXPECT_EQ(Counts(progress), std::make_pair(1, 2));
  EXPECT_TRUE(SameTree(tree.Snapshot(), expected));
  EXPECT_EQ(files.OperationCount(), 6);
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{RemovalFailure(tree.Game("y.dat"), " (error 16: device or resource busy)")});
}

TEST_F(StagingStepsTest, ACopyThatIsGoneAlreadyCountsAsRemovedAndTheRollBackGoesOn) {
  const FileList moves{tree.ModToGame("a.ini")};
  const FileList copies{tree.ModToGame("x.dat"), tree.ModToGame("y.dat")};
  const TreeSnapshot before = tree.Snapshot();
  ASSERT_TRUE(Apply(moves, copies));
  ASSERT_EQ(unlink(tree.Game("x.dat").c_str()), 0);

  RollBack(moves, copies);
  EXPECT_EQ(Counts(progress), std::make_pair(0, 0));
  EXPECT_TRUE(SameTree(tree.Snapshot(), before));
  EXPECT_TRUE(log.Errors().empty());
}

// Only a move between file systems copies: any other failed rename (a mod
// folder the player may not write to, say) fails the move as it is, told as a
// failed copy.
TEST_F(StagingStepsTest, AMoveWhoseRenameFailsOnOneFileSystemFailsWithoutCopying) {
  const FileList moves{tree.ModToGame("a.ini"), tree.ModToGame("b.ini")};
  files.FailOperation(2, EACCES);  // renaming b.ini
  const TreeSnapshot before = tree.Snapshot();

  EXPECT_FALSE(Apply(moves, {}));
  EXPECT_EQ(Counts(progress), std::make_pair(1, 0));
  EXPECT_EQ(files.OperationCount(), 2);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{CopyFailure(moves[1], " (error 13: permission denied)")});

  RollBack(moves, {});
  EXPECT_EQ(Counts(progress), std::make_pair(0, 0));
  EXPECT_TRUE(SameTree(tree.Snapshot(), before));
}

// A move that copied but could not delete its source could never be undone:
// the copy is taken away again and the move fails, so the session is undone
// whole and the game is not started.
TEST_F(StagingStepsTest, AMoveAcrossFileSystemsWhoseSourceStaysFailsAndTakesItsCopyAway) {
  const FileList moves{tree.ModToGame("a.ini"), tree.ModToGame("b.ini")};
  files.FailOperation(2, EXDEV);   // renaming b.ini; 3 copies it
  files.FailOperation(4, EACCES);  // removing the source of b.ini; 5 removes the copy
  const TreeSnapshot before = tree.Snapshot();

  EXPECT_FALSE(Apply(moves, {}));
  EXPECT_EQ(Counts(progress), std::make_pair(1, 0));
  EXPECT_EQ(files.OperationCount(), 5);
  EXPECT_TRUE(SameTree(tree.Snapshot(), MovedToGame(before, "a.ini")));
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{RemovalFailure(tree.Mod("b.ini"), " (error 13: permission denied)")});

  RollBack(moves, {});
  EXPECT_EQ(Counts(progress), std::make_pair(0, 0));
  EXPECT_TRUE(SameTree(tree.Snapshot(), before));
}

TEST_F(StagingStepsTest, AMoveAcrossFileSystemsCopiesAndDeletesBothWays) {
  const std::unique_ptr<TempDir> other = TempDirOnOtherFileSystem();
  if (!other) GTEST_SKIP() << "no second file system";
  WriteFileWithMode(*other / "far.ini", "far", 0640);
  const FileList moves{{*other / "far.ini", tree.Game("far.ini")}};
  const TreeSnapshot beforeHere = tree.Snapshot();
  const TreeSnapshot beforeThere = SnapshotTree(other->Path());

  EXPECT_TRUE(Apply(moves, {}));
  EXPECT_TRUE(SnapshotTree(other->Path()).empty());
  TreeSnapshot expected = beforeHere;
  expected["game/far.ini"] = beforeThere.at("far.ini");
  EXPECT_TRUE(SameTree(tree.Snapshot(), expected));

  RollBack(moves, {});
  EXPECT_TRUE(SameTree(tree.Snapshot(), beforeHere));
  EXPECT_TRUE(SameTree(SnapshotTree(other->Path()), beforeThere));
  EXPECT_TRUE(log.Errors().empty());
}

TEST(StagingSteps, StopRequestedEndsApplyingBeforeTheNextStep) {
  const struct {
    int stepsBeforeStop;
    bool result;
    std::pair<int, int> counts;
  } kCases[] = {{0, false, {0, 0}}, {1, false, {1, 0}}, {2, false, {2, 0}}, {3, true, {2, 1}}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.stepsBeforeStop);
    const StagingTree tree;
    const LogCapture log;
    const FileList moves{tree.ModToGame("a.ini"), tree.ModToGame("b.ini")};
    const FileList copies{tree.ModToGame("x.dat")};
    const TreeSnapshot before = tree.Snapshot();
    StopAfter watch(test.stepsBeforeStop);
    StagingProgress progress;

    const SessionPlan plan = StepsAsGiven(moves, copies);

    EXPECT_EQ(ApplyStaging(plan, progress, SystemFileOps(), &watch), test.result);
    EXPECT_EQ(Counts(progress), test.counts);
    EXPECT_TRUE(log.Errors().empty());
    RollBackStaging(plan, progress, SystemFileOps());
    EXPECT_TRUE(SameTree(tree.Snapshot(), before));
  }
}

// Numbering of a clean run: 1-2 rename the moves, 3-4 copy. A rename that
// fails because it crosses file systems goes on as a copy and the session
// with it; any other single failure ends applying, and the undo leaves the
// tree as it was.
TEST(StagingSteps, AnySingleFailureWhileApplyingIsUndoneCompletely) {
  for (const int error : {EIO, EACCES, EXDEV})
    for (int failing = 1; failing <= 4; ++failing) {
      SCOPED_TRACE("operation " + std::to_string(failing) + ", error " + std::to_string(error));
      const StagingTree tree;
      const LogCapture log;
      const FileList moves{tree.ModToGame("a.ini"), tree.ModToGame("b.ini")};
      const FileList copies{tree.ModToGame("x.dat"), tree.ModToGame("y.dat")};
      const TreeSnapshot before = tree.Snapshot();
      FaultFileOps files;
      files.FailOperation(failing, error);
      StagingProgress progress;

      const bool renameCrossing = error == EXDEV && failing <= 2;
      const SessionPlan plan = StepsAsGiven(moves, copies);
      EXPECT_EQ(ApplyStaging(plan, progress, files, nullptr), renameCrossing);
      EXPECT_EQ(log.Errors().empty(), renameCrossing);
      EXPECT_TRUE(RollBackStaging(plan, progress, files));
      EXPECT_EQ(Counts(progress), std::make_pair(0, 0));
      EXPECT_TRUE(SameTree(tree.Snapshot(), before));
    }
}

// A move across file systems whose source cannot be deleted, and whose copy
// cannot be deleted again either, leaves that copy: the failed step is cut
// short, and the undo takes the copy away before anything else.
TEST(StagingSteps, TheCopyAMoveCutShortLeftIsUndoneFirst) {
  const StagingTree tree;
  const LogCapture log;
  const FileList moves{tree.ModToGame("a.ini"), tree.ModToGame("b.ini")};
  const TreeSnapshot before = tree.Snapshot();
  FaultFileOps files;
  // 1 renames a.ini; 2 tries b.ini's rename, 3 copies it, 4 and 5 fail to
  // remove the source and the copy.
  files.FailOperation(2, EXDEV);
  files.FailOperation(4, EACCES);
  files.FailOperation(5, EACCES);
  const SessionPlan plan = StepsAsGiven(moves, {});
  StagingProgress progress;
  EXPECT_FALSE(ApplyStaging(plan, progress, files, nullptr));
  EXPECT_EQ(progress.moves, 1);
  EXPECT_EQ(progress.cutShortMove, 1);
  EXPECT_TRUE(PathExists(tree.Game("b.ini")));
  EXPECT_TRUE(RollBackStaging(plan, progress, files));
  EXPECT_TRUE(progress.Nothing());
  EXPECT_TRUE(SameTree(tree.Snapshot(), before));
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{RemovalFailure(tree.Mod("b.ini"), " (error 13: permission denied)"),
                                      RemovalFailure(tree.Game("b.ini"), " (error 13: permission denied)")}));
}
