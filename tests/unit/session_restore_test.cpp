// A session cut short at any moment, applying or undoing, is put back
// exactly from its record, through the record's own text; a disk that no
// moment of the session leaves is named and left alone.
#include "staging/session_restore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/file_ops.h"
#include "staging/session_plan.h"
#include "tests/support/file_tree.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Takes the first `allowed` file operations on the disk and fails every later
// one without touching anything: a process killed right after operation
// `allowed`, as far as the disk can tell.
class KilledAfter : public FileOps {
 public:
  explicit KilledAfter(int allowed) : m_left(allowed) {}

  int RenameNoReplace(const std::string& from, const std::string& to) override {
    return Alive() ? SystemFileOps().RenameNoReplace(from, to) : EIO;
  }
  int CopyNoReplace(const std::string& from, const std::string& to) override {
    return Alive() ? SystemFileOps().CopyNoReplace(from, to) : EIO;
  }
  int CopyForMove(const std::string& from, const std::string& to) override {
    return Alive() ? SystemFileOps().CopyForMove(from, to) : EIO;
  }
  int Remove(const std::string& path) override { return Alive() ? SystemFileOps().Remove(path) : EIO; }

  int Taken() const { return m_taken; }

 private:
  bool Alive() {
    // At zero the count stays zero, so after the first refusal every later operation is refused
    // too, those of the roll back included.
    if (m_left == 0) return false;
    --m_left;
    ++m_taken;
    return true;
  }
  int m_left;
  int m_taken = 0;
};

// A game and a mod directory, and another on a second file system where
// there is one; steps name their paths as "game:...", "mod:..." or
// "other:...".
class World {
 public:
  World() : m_other(TempDirOnOtherFileSystem()) {
    std::filesystem::create_directories(m_root / "game");
    std::filesystem::create_directories(m_root / "mod");
  }
  bool HasOther() const { return m_other != nullptr; }
  std::string Path(const std::string& written) const {
    // Splits at the first colon, which has to be there: "game:data/a.txt" gives the place "game"
    // and the rest "data/a.txt". An "other:" path dereferences m_other, so only a scenario with
    // needsOther set may use one.
    const size_t colon = written.find(':');
    const std::string place = written.substr(0, colon), rest = written.substr(colon + 1);
    return place == "other" ? m_other->Path() + "/" + rest : m_root / (place + "/" + rest);
  }
  void Write(const std::string& written, const std::string& content) const { WriteFile(Path(written), content); }
  std::map<std::string, TreeSnapshot> Snapshot() const {
    // The whole root is taken, game and mod directories together, so a stray or missing file on
    // either side shows as a difference.
    std::map<std::string, TreeSnapshot> trees{{"root", SnapshotTree(m_root.Path())}};
    if (m_other) trees["other"] = SnapshotTree(m_other->Path());
    return trees;
  }

 private:
  TempDir m_root;
  std::unique_ptr<TempDir> m_other;
};

struct Step {
  StepMethod method;
  const char* from;
  const char* to;
};

struct Scenario {
  const char* name;
  bool needsOther;
  std::function<void(const World&)> lay;
  std::vector<Step> steps;
};

// The record of the scenario's session in `world`, read back from its text.
SessionRecord RecordOf(const Scenario& scenario, const World& world) {
  // The plan takes moves and copies as two lists, so the steps keep their order only within each
  // kind; where a copy stands among the moves in the table has no effect.
  FileList moves, copies;
  for (const Step& step : scenario.steps)
    (step.method == StepMethod::move ? moves : copies).push_back({world.Path(step.from), world.Path(step.to)});
  DiskNameCache names;
  SessionRecord record;
  record.script = "mod.xml";
  record.launcher = 4242;
  // Planned on the laid-out world before any operation has run, so RecordOf has to come after lay
  // and before RunKilledAfter.
  record.plan = PlanSession(moves, copies, names);
  SessionRecord readBack;
  std::string error;
  // An ASSERT cannot stand in a function that returns a value, so a failed read is reported and
  // whatever was read back is still returned.
  EXPECT_TRUE(ReadRecordText(RecordText(record), readBack, error)) << error;
  return readBack;
}

// Runs the session as the launcher does, killed after `allowed` operations.
int RunKilledAfter(const SessionRecord& record, int allowed) {
  // One KilledAfter serves both calls, so the allowance runs on from applying into undoing. If
  // applying takes 4 operations, an allowance of 3 cuts it one short, and 6 kills the session two
  // operations into the roll back.
  KilledAfter files(allowed);
  StagingProgress progress;
  ApplyStaging(record.plan, progress, files, nullptr);
  RollBackStaging(record.plan, progress, files);
  return files.Taken();
}

std::string Misplacements(const SessionStanding& standing) {
  std::string text;
  for (const Misplaced& place : standing.misplaced)
    text += place.path + ": expected " + std::to_string(static_cast<int>(place.expected.kind)) + " " +
            std::to_string(place.expected.identity.file) + ", found " +
            std::string(1, static_cast<char>(place.found.kind)) + " " + std::to_string(place.found.file) + "\n";
  return text;
}

// Counts the operations of a full apply and roll back, then repeats the session once for each
// moment, killing it there and restoring from the record. It returns void because ASSERT and
// GTEST_SKIP return from the function they stand in.
void ExpectRestoredFromEveryMoment(const Scenario& scenario) {
  SCOPED_TRACE(scenario.name);
  const LogCapture log;
  int operations = 0;
  {
    const World world;
    // Leaves this function only, so the caller's loop goes on with the next scenario.
    if (scenario.needsOther && !world.HasOther()) GTEST_SKIP() << "no second file system";
    scenario.lay(world);
    operations = RunKilledAfter(RecordOf(scenario, world), INT_MAX);
  }
  ASSERT_GT(operations, 0);
  // Both ends count: 0 is a session killed before it touched anything, and the full number is one
  // that applied and rolled back to the end. With 8 operations that makes 9 worlds.
  for (int allowed = 0; allowed <= operations; ++allowed) {
    SCOPED_TRACE("killed after operation " + std::to_string(allowed) + " of " + std::to_string(operations));
    const World world;
    scenario.lay(world);
    const auto before = world.Snapshot();
    const SessionRecord record = RecordOf(scenario, world);
    RunKilledAfter(record, allowed);
    // The disk is judged as the kill left it, before the temporaries go, and UndoSession works
    // from this standing.
    const SessionStanding standing = JudgeSession(record);
    ASSERT_NE(standing.state, SessionStanding::State::unrecognised) << Misplacements(standing);
    // What Remove returns is ignored, since a temporary need not exist at this moment. One left
    // behind would make the snapshots differ.
    for (const std::string& temporary : SessionTemporaries(record)) SystemFileOps().Remove(temporary);
    EXPECT_TRUE(UndoSession(record, standing, SystemFileOps(), nullptr));
    EXPECT_EQ(world.Snapshot(), before);
    const SessionStanding after = JudgeSession(record);
    EXPECT_EQ(after.state, SessionStanding::State::untouched) << Misplacements(after);
  }
}

Step Move(const char* from, const char* to) { return {StepMethod::move, from, to}; }
Step Copy(const char* from, const char* to) { return {StepMethod::copy, from, to}; }

const Scenario kScenarios[] = {
    {"the usual pattern: a game file moved aside, the mod's moved in, a copy in another's place",
     false,
     [](const World& w) {
       w.Write("game:data/a.txt", "the game's a");
       w.Write("game:data/b.txt", "the game's b");
       w.Write("mod:a.txt", "the mod's a");
       w.Write("mod:b.txt", "the mod's b");
     },
     {Move("game:data/a.txt", "mod:a.orig"), Move("mod:a.txt", "game:data/a.txt"),
      Move("game:data/b.txt", "mod:b.orig"), Copy("mod:b.txt", "game:data/b.txt")}},
    {"a copy-only mod",
     false,
     [](const World& w) {
       w.Write("mod:x", "the mod's x");
       w.Write("mod:y", std::string(300000, 'y'));
       std::filesystem::create_directories(w.Path("game:data"));
     },
     {Copy("mod:x", "game:data/x"), Copy("mod:y", "game:data/y"), Copy("mod:x", "game:x")}},
    {"a chain through two names, and a swap through a spare one",
     false,
     [](const World& w) {
       // The game's a goes by way of mod:b to mod:c, and the two x files change places through
       // mod:tmp. Names are vacated and filled again, so the undo has to take the steps backwards.
       w.Write("game:a", "the game's a");
       w.Write("game:x", "the game's x");
       w.Write("mod:x", "the mod's x");
     },
     {Move("game:a", "mod:b"), Move("mod:b", "mod:c"), Move("game:x", "mod:tmp"), Move("mod:x", "game:x"),
      Move("mod:tmp", "mod:x")}},
    {"directories moved aside and in, with files taken out of one and copied into another",
     false,
     [](const World& w) {
       // After the first two moves game:Data is the mod's directory, so s.txt is taken out of that
       // one and extra.txt copied into it. Both have to be undone for the mod's tree to match its
       // snapshot.
       w.Write("game:Data/old.pak", "the game's pak");
       w.Write("game:Data/keep.txt", "the game's keep");
       w.Write("mod:Data/new.pak", "the mod's pak");
       w.Write("mod:Data/sub/s.txt", "the mod's s");
       w.Write("mod:extra.txt", "extra");
     },
     {Move("game:Data", "mod:Data.orig"), Move("mod:Data", "game:Data"), Move("game:Data/sub/s.txt", "mod:s.txt"),
      Copy("mod:extra.txt", "game:Data/extra.txt")}},
    {"names written in other letters than the disk's, and a name filled again in other letters",
     false,
     [](const World& w) {
       w.Write("game:Textures/Rock.DDS", "the game's rock");
       w.Write("mod:rock.dds", "the mod's rock");
       w.Write("mod:Sky.dds", "the mod's sky");
     },
     {Move("game:textures/rock.dds", "mod:Rock.orig"), Move("mod:ROCK.DDS", "game:TEXTURES/rock.dds"),
      Copy("mod:sky.DDS", "game:textures/sky.dds")}},
    {"moves to and from another file system, which copy, and a copy there",
     true,
     [](const World& w) {
       // A rename cannot cross file systems, so such a move needs a copy and a removal, and a kill
       // can fall between the two.
       w.Write("other:big.bin", std::string(2 << 20, 'b'));
       w.Write("game:a.txt", "the game's a");
       w.Write("mod:c.txt", "the mod's c");
     },
     {Move("other:big.bin", "game:big.bin"), Move("game:a.txt", "other:a.orig"), Copy("mod:c.txt", "other:c.txt")}},
    {"a directory moved out by a path with a trailing separator, and a link to it moved into its name",
     false,
     [](const World& w) {
       w.Write("mod:extra/x.txt", "the mod's x");
       // The link's target is the path of mod:extra. Once the directory has gone to game:pack and
       // the link has taken its old name, the link points at itself, so it has to be judged and
       // moved back as a link, not followed.
       std::filesystem::create_directory_symlink(w.Path("mod:extra"), w.Path("mod:extra-link"));
     },
     {Move("mod:extra/", "game:pack/"), Move("mod:extra-link", "mod:extra")}},
};

TEST(SessionRestore, PutsBackExactlyFromEveryMomentOfTheSession) {
  for (const Scenario& scenario : kScenarios) ExpectRestoredFromEveryMoment(scenario);
}

}  // namespace
