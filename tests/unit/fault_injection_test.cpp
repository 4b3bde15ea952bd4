// Every way the platform can fail a file operation, at every step of staging
// and at every step of its roll-back, on a plan that mixes moves and copies
// within one file system and across two.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <random>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

#include "staging/staging_steps.h"
#include "tests/support/fault_file_ops.h"
#include "tests/support/file_tree.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_file_ops.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text.h"

namespace {

// How the platform fails a rename, a copy or a removal, and how the player
// reads it.
struct SystemError {
  int number;
  const char* suffix;
};
const SystemError kErrors[] = {
    {EEXIST, " (error 17: file exists)"},
    {ENOENT, " (error 2: no such file or directory)"},
    {EACCES, " (error 13: permission denied)"},
    {ENOSPC, " (error 28: no space left on device)"},
};

// A game directory and a mod directory with the files of a plan of moves and
// copies; across file systems, a third directory on another one takes part
// too. Steps are numbered in apply order: the moves, then the copies.
class MixedWorld {
 public:
  explicit MixedWorld(bool acrossFileSystems) {
    WriteFileWithMode(Here("game/data/textures.txt"), "original textures", 0644);
    WriteFileWithMode(Here("game/save.cfg"), std::string("save\0game", 9), 0600);
    WriteFileWithMode(Here("mod/data/textures.txt"), "mod textures", 0640);
    WriteFileWithMode(Here("mod/data/shaders.txt"), "mod shaders", 0444);
    WriteFileWithMode(Here("mod/readme.txt"), "read me", 0644);
    mkdir(Here("mod/backup").c_str(), 0755);
    // The game's own file is moved aside before the mod's takes its name.
    m_moves = {{Here("game/data/textures.txt"), Here("mod/backup/textures.txt")},
               {Here("mod/data/textures.txt"), Here("game/data/textures.txt")}};
    m_copies = {{Here("mod/data/shaders.txt"), Here("game/data/shaders.txt")}};
    if (acrossFileSystems) m_far = TempDirOnOtherFileSystem();
    if (!m_far) {
      m_copies.push_back({Here("mod/readme.txt"), Here("game/readme.txt")});
      return;
    }
    WriteFileWithMode(Far("music.ogg"), RandomBytes(20000), 0640);
    WriteFileWithMode(Far("voice.ogg"), RandomBytes(3000), 0600);
    m_moves.push_back({Far("music.ogg"), Here("game/music.ogg")});
    m_moves.push_back({Here("game/save.cfg"), Far("save.cfg")});
    m_copies.push_back({Far("voice.ogg"), Here("game/data/voice.ogg")});
    m_copies.push_back({Here("mod/readme.txt"), Far("readme.txt")});
  }

  const FileList& Moves() const { return m_moves; }
  const FileList& Copies() const { return m_copies; }
  SessionPlan Plan() const { return StepsAsGiven(m_moves, m_copies); }
  size_t StepCount() const { return m_moves.size() + m_copies.size(); }
  bool IsMove(size_t step) const { return step < m_moves.size(); }
  const FilePair& Step(size_t step) const { return IsMove(step) ? m_moves[step] : m_copies[step - m_moves.size()]; }

  // Both directories, and the one on the other file system.
  TreeSnapshot Snapshot() const {
    TreeSnapshot tree;
    for (const auto& [path, entry] : SnapshotTree(m_here.Path())) tree["here/" + path] = entry;
    if (m_far)
      for (const auto& [path, entry] : SnapshotTree(m_far->Path())) tree["far/" + path] = entry;
    return tree;
  }

  // The progress counters once `steps` steps are in place.
  std::pair<int, int> ProgressAfter(size_t steps) const {
    const size_t moves = std::min(steps, m_moves.size());
    return {static_cast<int>(moves), static_cast<int>(steps - moves)};
  }

 private:
  std::string Here(const std::string& relative) const { return m_here / relative; }
  std::string Far(const std::string& relative) const { return *m_far / relative; }

  TempDir m_here;
  std::unique_ptr<TempDir> m_far;
  FileList m_moves, m_copies;
};

std::pair<int, int> Counts(const StagingProgress& progress) { return {progress.moves, progress.copies}; }

FilePair Reversed(const FilePair& pair) { return {pair.destination, pair.source}; }

// A refusal by the folder's permissions names the folder too.
std::string RemovalFailure(const std::string& path, const std::string& suffix) {
  const std::string folder = suffix == " (error 13: permission denied)"
                                 ? ": the folder '" + path.substr(0, path.rfind('/')) + "' is read-only for you"
                                 : "";
  return "File '" + path + "' couldn't be removed" + suffix + folder;
}

std::string CopyFailure(const FilePair& pair, const std::string& suffix) {
  return "Failed to copy the file '" + pair.source + "' to '" + pair.destination + "'" + suffix;
}

// The call that `kind` makes for step `step` while applying it or undoing it.
FileOpCall StepCall(const MixedWorld& world, size_t step, bool undo, FileOpCall::Kind kind) {
  const FilePair& pair = world.Step(step);
  if (!undo) return {kind, pair.source, pair.destination};
  if (!world.IsMove(step)) return {kind, pair.destination, ""};
  return {kind, pair.destination, pair.source};
}

bool SameCall(const FileOpCall& a, const FileOpCall& b) {
  return std::tie(a.kind, a.from, a.to) == std::tie(b.kind, b.from, b.to);
}

// What a clean session does to a fresh world, seen from outside: the tree
// before each step and, last, once all are in place, and the number of the
// first file operation of each step and of each step's undo.
struct Rehearsal {
  bool complete = false;  // every step applied and undone, each found in the record
  std::vector<TreeSnapshot> treeBeforeStep;
  std::vector<int> firstApplyOperation;
  std::vector<int> firstUndoOperation;
};

int FirstOperationNumber(const std::vector<FileOpCall>& calls, size_t from, const FileOpCall& wanted) {
  for (size_t i = from; i < calls.size(); ++i)
    if (SameCall(calls[i], wanted)) return static_cast<int>(i + 1);
  return 0;
}

// Notes, before each step is applied, the tree and the number of the step's
// first file operation.
class RehearsalWatch : public StagingWatch {
 public:
  RehearsalWatch(const MixedWorld& world, const FaultFileOps& faults, Rehearsal& seen)
      : m_world(world), m_faults(faults), m_seen(seen) {}
  void BeforeStep(const StepStart& step) override {
    if (step.kind != StepKind::move && step.kind != StepKind::copy) return;
    m_seen.firstApplyOperation.push_back(m_faults.OperationCount() + 1);
    m_seen.treeBeforeStep.push_back(m_world.Snapshot());
  }
  bool StopRequested() override { return false; }

 private:
  const MixedWorld& m_world;
  const FaultFileOps& m_faults;
  Rehearsal& m_seen;
};

Rehearsal Rehearse(bool acrossFileSystems) {
  const MixedWorld world(acrossFileSystems);
  FaultFileOps faults;
  RecordingFileOps files(faults);
  Rehearsal seen;
  StagingProgress progress;
  RehearsalWatch watch(world, faults, seen);
  const bool applied = ApplyStaging(world.Plan(), progress, files, &watch);
  EXPECT_TRUE(applied) << "a clean session failed after " << files.Calls().size() << " file operations";
  seen.treeBeforeStep.push_back(world.Snapshot());
  const size_t applyCalls = files.Calls().size();
  RollBackStaging(world.Plan(), progress, files);
  EXPECT_TRUE(SameTree(world.Snapshot(), seen.treeBeforeStep.front()));
  for (size_t step = 0; step < world.StepCount(); ++step) {
    const auto firstKind = world.IsMove(step) ? FileOpCall::Kind::rename : FileOpCall::Kind::remove;
    seen.firstUndoOperation.push_back(
        FirstOperationNumber(files.Calls(), applyCalls, StepCall(world, step, true, firstKind)));
  }
  const auto found = [](int number) { return number > 0; };
  seen.complete = applied && seen.treeBeforeStep.size() == world.StepCount() + 1 &&
                  std::all_of(seen.firstUndoOperation.begin(), seen.firstUndoOperation.end(), found);
  return seen;
}

// How a move's step meets its fault. Copies and removals meet it directly.
enum class MoveRoute {
  direct,       // the rename fails
  copyFails,    // the rename crosses file systems and the copy it goes on with fails
  copyWorks,    // the rename crosses file systems and the copy works
  sourceStays,  // as copyWorks, but the source cannot be removed afterwards
};

struct FaultCase {
  bool undo;  // else while applying
  size_t step;
  MoveRoute route;
  SystemError error;
};

const SystemError kCrossesFileSystems{EXDEV, " (error 18: invalid cross-device link)"};

std::string Describe(const FaultCase& fault) {
  static const char* const kRoutes[] = {"", ", copy fails", ", copy works", ", source stays"};
  std::ostringstream text;
  text << (fault.undo ? "undo of step " : "step ") << fault.step << kRoutes[static_cast<int>(fault.route)] << ", error "
       << fault.error.number;
  return text.str();
}

std::vector<FaultCase> EveryFault(const MixedWorld& world) {
  std::vector<FaultCase> cases;
  for (bool undo : {false, true})
    for (size_t step = 0; step < world.StepCount(); ++step) {
      for (const SystemError& error : kErrors) {
        cases.push_back({undo, step, MoveRoute::direct, error});
        if (!world.IsMove(step)) continue;
        cases.push_back({undo, step, MoveRoute::copyFails, error});
        cases.push_back({undo, step, MoveRoute::sourceStays, error});
      }
      if (world.IsMove(step)) cases.push_back({undo, step, MoveRoute::copyWorks, kCrossesFileSystems});
    }
  return cases;
}

// The operations to fail, by number, each with its error. A move's step
// begins with its rename, then its copy, then removing its source.
std::vector<std::pair<int, int>> FailingOperations(const Rehearsal& seen, const FaultCase& fault) {
  const int first = (fault.undo ? seen.firstUndoOperation : seen.firstApplyOperation)[fault.step];
  const int error = fault.error.number;
  switch (fault.route) {
    case MoveRoute::direct:
      return {{first, error}};
    case MoveRoute::copyFails:
      return {{first, EXDEV}, {first + 1, error}};
    case MoveRoute::copyWorks:
      return {{first, EXDEV}};
    case MoveRoute::sourceStays:
      return {{first, EXDEV}, {first + 2, error}};
  }
  return {};
}

// The injected faults hit the operations they were meant for.
void ExpectFaultsHitTheirStep(const MixedWorld& world, const FaultCase& fault,
                              const std::vector<std::pair<int, int>>& failing, const std::vector<FileOpCall>& calls) {
  using Kind = FileOpCall::Kind;
  const Kind first = !world.IsMove(fault.step) ? (fault.undo ? Kind::remove : Kind::copy) : Kind::rename;
  const FilePair& pair = world.Step(fault.step);
  const std::string& movedFrom = fault.undo ? pair.destination : pair.source;
  for (const auto& [number, error] : failing) {
    ASSERT_LE(static_cast<size_t>(number), calls.size());
    const FileOpCall& call = calls[number - 1];
    const FileOpCall wanted = number == failing.front().first ? StepCall(world, fault.step, fault.undo, first)
                              : fault.route == MoveRoute::copyFails
                                  ? StepCall(world, fault.step, fault.undo, Kind::copyForMove)
                                  : FileOpCall{Kind::remove, movedFrom, ""};
    EXPECT_TRUE(SameCall(call, wanted)) << "operation " << number;
    EXPECT_EQ(call.result, error);
  }
}

// What the player is told of the failed step `pair` (as the step used it).
std::string StepFailure(const FaultCase& fault, const FilePair& pair) {
  return fault.route == MoveRoute::sourceStays ? RemovalFailure(pair.source, fault.error.suffix)
                                               : CopyFailure(pair, fault.error.suffix);
}

void ExpectApplyFaultUndone(const MixedWorld& world, const Rehearsal& seen, const FaultCase& fault) {
  FaultFileOps faults;
  RecordingFileOps files(faults);
  const std::vector<std::pair<int, int>> failing = FailingOperations(seen, fault);
  for (const auto& [number, error] : failing) faults.FailOperation(number, error);
  const LogCapture log;
  const TreeSnapshot& before = seen.treeBeforeStep.front();
  StagingProgress progress;

  const bool complete = ApplyStaging(world.Plan(), progress, files, nullptr);
  ExpectFaultsHitTheirStep(world, fault, failing, files.Calls());
  if (fault.route == MoveRoute::copyWorks) {
    EXPECT_TRUE(complete);
    EXPECT_TRUE(SameTree(world.Snapshot(), seen.treeBeforeStep.back()));
    EXPECT_TRUE(log.Errors().empty());
  } else {
    EXPECT_FALSE(complete);  // so the game is never started
    EXPECT_EQ(Counts(progress), world.ProgressAfter(fault.step));
    EXPECT_TRUE(SameTree(world.Snapshot(), seen.treeBeforeStep[fault.step]));
    // The copy of a move whose source stayed is removed again, last.
    EXPECT_EQ(faults.OperationCount(), failing.back().first + (fault.route == MoveRoute::sourceStays ? 1 : 0));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{StepFailure(fault, world.Step(fault.step))});
  }
  const std::vector<std::string> stagingErrors = log.Errors();

  RollBackStaging(world.Plan(), progress, files);
  EXPECT_EQ(Counts(progress), std::make_pair(0, 0));
  EXPECT_TRUE(SameTree(world.Snapshot(), before));
  EXPECT_EQ(log.Errors(), stagingErrors);
}

void ExpectUndoFaultStopsTheRollBack(const MixedWorld& world, const Rehearsal& seen, const FaultCase& fault) {
  FaultFileOps faults;
  RecordingFileOps files(faults);
  const std::vector<std::pair<int, int>> failing = FailingOperations(seen, fault);
  for (const auto& [number, error] : failing) faults.FailOperation(number, error);
  const LogCapture log;
  StagingProgress progress;
  ASSERT_TRUE(ApplyStaging(world.Plan(), progress, files, nullptr));
  ASSERT_TRUE(SameTree(world.Snapshot(), seen.treeBeforeStep.back()));

  RollBackStaging(world.Plan(), progress, files);
  ExpectFaultsHitTheirStep(world, fault, failing, files.Calls());
  if (!world.IsMove(fault.step) && fault.error.number == ENOENT && fault.route == MoveRoute::direct) {
    // A copy whose removal finds it gone counts as removed (here the fault
    // only says so and the copy stays), and the roll-back goes on.
    EXPECT_EQ(Counts(progress), std::make_pair(0, 0));
    EXPECT_TRUE(log.Errors().empty());
    return;
  }
  if (fault.route == MoveRoute::copyWorks) {
    EXPECT_EQ(Counts(progress), std::make_pair(0, 0));
    EXPECT_TRUE(SameTree(world.Snapshot(), seen.treeBeforeStep.front()));
    EXPECT_TRUE(log.Errors().empty());
    return;
  }
  // Undone down to this step, which with every earlier one stays in place.
  EXPECT_EQ(Counts(progress), world.ProgressAfter(fault.step + 1));
  EXPECT_TRUE(SameTree(world.Snapshot(), seen.treeBeforeStep[fault.step + 1]));
  EXPECT_EQ(faults.OperationCount(), failing.back().first + (fault.route == MoveRoute::sourceStays ? 1 : 0));
  if (world.IsMove(fault.step))
    EXPECT_EQ(log.Errors(), std::vector<std::string>{StepFailure(fault, Reversed(world.Step(fault.step)))});
  else
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{RemovalFailure(world.Step(fault.step).destination, fault.error.suffix)});
}

void ExpectEveryFaultHandled(bool acrossFileSystems) {
  const Rehearsal seen = Rehearse(acrossFileSystems);
  // Every case below looks its step up in the rehearsal's record.
  ASSERT_TRUE(seen.complete) << "the clean session this matrix is built on did not run through";
  const std::vector<FaultCase> cases = EveryFault(MixedWorld(acrossFileSystems));
  for (const FaultCase& fault : cases) {
    SCOPED_TRACE(Describe(fault));
    const MixedWorld world(acrossFileSystems);
    ASSERT_TRUE(SameTree(world.Snapshot(), seen.treeBeforeStep.front()));
    if (fault.undo)
      ExpectUndoFaultStopsTheRollBack(world, seen, fault);
    else
      ExpectApplyFaultUndone(world, seen, fault);
  }
  ::testing::Test::RecordProperty("cases", static_cast<int>(cases.size()));
}

}  // namespace

TEST(FaultInjection, EveryFailureOfEveryStepOnOneFileSystem) { ExpectEveryFaultHandled(false); }

TEST(FaultInjection, EveryFailureOfEveryStepAcrossFileSystems) {
  if (!TempDirOnOtherFileSystem())
    GTEST_SKIP() << "no second file system (tmpfs under /dev/shm): cross-device moves and copies untested";
  ExpectEveryFaultHandled(true);
}
