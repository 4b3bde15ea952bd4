#include "staging/session_restore.h"

#include <set>
#include <unordered_map>

#include "platform/directory_entries.h"
#include "platform/path_syntax.h"

namespace {

bool Matches(const Occupant& expected, const FileIdentity& found) {
  switch (expected.kind) {
    case Occupant::Kind::unknown:
      return true;
    case Occupant::Kind::absent:
      return !found.Exists();
    case Occupant::Kind::entry:
      return found.SameEntry(expected.identity);
    case Occupant::Kind::movedCopy:
      // A new file, which may even reuse the number of the one it copies,
      // freed when that was removed.
      return found.kind == expected.identity.kind && (!expected.pristine || found.SameSizeAndTime(expected.identity));
    case Occupant::Kind::sessionCopy:
      // Whatever its bytes are now, or gone: the game may change or delete it.
      return found.kind != FileIdentity::Kind::directory;
  }
  return false;
}

Occupant CopyOf(Occupant occupant, bool pristine) {
  if (occupant.kind == Occupant::Kind::entry || occupant.kind == Occupant::Kind::movedCopy) {
    occupant.kind = Occupant::Kind::movedCopy;
    occupant.pristine = pristine;
  }
  return occupant;
}

// One moment of a session: the steps in place then, and what undoing from it
// takes.
struct Moment {
  StagingProgress inPlace;
  bool inTheUndo = false;
};

// How one moment gives way to the next.
enum class Change { copyAcross, move, copy, removeCopy, copyBack, moveBack };
struct Transition {
  Change change;
  size_t step;
};

// The number of leading steps of `steps` that can be taken: those before the
// one the letter-case layer refuses.
size_t Tried(const std::vector<SessionStep>& steps) {
  for (size_t i = 0; i < steps.size(); ++i)
    if (steps[i].refusal != 0) return i;
  return steps.size();
}

// Every moment of a session in the order they come, applying then undoing,
// with what the disk shows where the session leaves something different.
class SessionTimeline {
 public:
  explicit SessionTimeline(const SessionRecord& record) : m_plan(record.plan) {
    const size_t moves = Tried(m_plan.moves), copies = moves < m_plan.moves.size() ? 0 : Tried(m_plan.copies);
    LearnWhatStoodBefore(moves, copies);
    for (size_t i = 0; i < moves; ++i) {
      Observe(m_plan.moves[i].onDisk.source);
      Observe(m_plan.moves[i].onDisk.destination);
      if (m_plan.moves[i].acrossFileSystems) m_transitions.push_back({Change::copyAcross, i});
      m_transitions.push_back({Change::move, i});
    }
    for (size_t j = 0; j < copies; ++j) {
      Observe(m_plan.copies[j].onDisk.destination);
      m_transitions.push_back({Change::copy, j});
    }
    for (size_t j = copies; j-- > 0;) m_transitions.push_back({Change::removeCopy, j});
    for (size_t i = moves; i-- > 0;) {
      if (m_plan.moves[i].acrossFileSystems) m_transitions.push_back({Change::copyBack, i});
      m_transitions.push_back({Change::moveBack, i});
    }
    m_moves = static_cast<int>(moves);
    for (auto& [key, seen] : m_observed) Recount(key, seen);
  }

  const Moment& Now() const { return m_now; }
  int Mismatches() const { return m_mismatches; }

  // Goes on to the next moment; false when there is none.
  bool Next() {
    if (m_next == m_transitions.size()) return false;
    Take(m_transitions[m_next++]);
    if (m_model.HasContainers()) {
      for (auto& [key, seen] : m_observed) Recount(key, seen);
    } else {
      for (const std::string& key : m_model.Changed()) {
        const auto seen = m_observed.find(key);
        if (seen != m_observed.end()) Recount(key, seen->second);
      }
    }
    return true;
  }

  // What stood at each path the steps meet before the session: what the
  // record says, and nothing at a step's destination where the steps before
  // it tell nothing else (the launcher notes only what stands there).
  void LearnWhatStoodBefore(size_t moves, size_t copies) {
    std::vector<PathBefore> before = m_plan.before;
    for (size_t i = 0; i < moves; ++i)
      if (m_plan.moves[i].sourceBefore)
        before.push_back({m_plan.moves[i].onDisk.source, *m_plan.moves[i].sourceBefore});
    for (const PathBefore& known : before) m_model.Learn(known.path, Occupant::Before(known.path, known.identity));
    SessionModel replay = m_model;  // only asked, never tracked
    auto destination = [&](const SessionStep& step) {
      if (replay.At(step.onDisk.destination).kind != Occupant::Kind::unknown) return;
      before.push_back({replay.OriginOf(step.onDisk.destination), FileIdentity()});
      m_model.Learn(before.back().path, Occupant::Absent());
    };
    for (size_t i = 0; i < moves; ++i) {
      destination(m_plan.moves[i]);
      replay.Move(m_plan.moves[i].onDisk.source, m_plan.moves[i].onDisk.destination, m_plan.moves[i].acrossFileSystems,
                  true);
    }
    for (size_t j = 0; j < copies; ++j) {
      destination(m_plan.copies[j]);
      replay.Put(m_plan.copies[j].onDisk.destination, {Occupant::Kind::sessionCopy, {}, "", false});
    }
    for (const PathBefore& known : before) Observe(known.path);
  }

  std::vector<Misplaced> MisplacedNow() const {
    std::vector<Misplaced> misplaced;
    for (const auto& [key, seen] : m_observed)
      if (!seen.matches) misplaced.push_back({seen.path, m_model.At(seen.path), seen.found});
    return misplaced;
  }

 private:
  struct Seen {
    std::string path;
    FileIdentity found;
    bool matches = true;
  };

  // Looked at without a trailing separator, which would follow a link
  // standing there to what it points at: the record knows the link itself.
  void Observe(const std::string& path) {
    const std::string key = EntryKey(path);
    if (m_observed.count(key) != 0) return;
    const std::string entry = WithoutTrailingSeparators(path);
    m_observed[key] = {entry, IdentityOf(entry), true};
  }

  void Recount(const std::string&, Seen& seen) {
    const bool matches = Matches(m_model.At(seen.path), seen.found);
    m_mismatches += (seen.matches ? 1 : 0) - (matches ? 1 : 0);
    seen.matches = matches;
  }

  void Take(const Transition& transition) {
    const bool isMove = transition.change != Change::copy && transition.change != Change::removeCopy;
    const SessionStep& step = isMove ? m_plan.moves[transition.step] : m_plan.copies[transition.step];
    const FilePair& pair = step.onDisk;
    const int index = static_cast<int>(transition.step);
    switch (transition.change) {
      case Change::copyAcross:
        m_model.Put(pair.destination, CopyOf(m_model.At(pair.source), true));
        m_now = {{index, 0, index}, false};
        return;
      case Change::move:
        // Once in place, the game may change a copy: only a copy cut short
        // is certainly as the move made it.
        m_model.Move(pair.source, pair.destination, step.acrossFileSystems, false);
        m_now = {{index + 1, 0, -1}, false};
        return;
      case Change::copy:
        m_model.Put(pair.destination, {Occupant::Kind::sessionCopy, {}, "", false});
        m_now = {{m_moves, index + 1, -1}, false};
        return;
      case Change::removeCopy:
        m_model.Put(pair.destination, Occupant::Absent());
        m_now = {{m_moves, index, -1}, true};
        return;
      case Change::copyBack:
        m_model.Put(pair.source, CopyOf(m_model.At(pair.destination), false));
        m_now = {{index, 0, index}, true};
        return;
      case Change::moveBack:
        m_model.Move(pair.destination, pair.source, step.acrossFileSystems, false);
        m_now = {{index, 0, -1}, true};
        return;
    }
  }

  const SessionPlan& m_plan;
  SessionModel m_model{true};
  std::unordered_map<std::string, Seen> m_observed;
  int m_mismatches = 0;
  int m_moves = 0;
  std::vector<Transition> m_transitions;
  size_t m_next = 0;
  Moment m_now;
};

SessionStanding StandingAt(const Moment& moment) {
  SessionStanding standing;
  standing.state = moment.inPlace.Nothing() ? SessionStanding::State::untouched : SessionStanding::State::inPlace;
  standing.inPlace = moment.inPlace;
  standing.inTheUndo = moment.inTheUndo;
  return standing;
}

std::string DirectoryOf(const std::string& path) {
  const std::string trimmed = WithoutTrailingSeparators(path);
  const size_t separator = trimmed.rfind(kPathSeparator);
  return separator == std::string::npos ? "" : trimmed.substr(0, separator == 0 ? 1 : separator);
}

}  // namespace

SessionStanding JudgeSession(const SessionRecord& record) {
  SessionTimeline timeline(record);
  int fewest = timeline.Mismatches(), mostInPlace = 0;
  size_t nearest = 0;
  for (size_t moment = 0;; ++moment) {
    if (timeline.Mismatches() == 0) return StandingAt(timeline.Now());
    // Of moments that fit as well, the one with the most steps in place
    // explains more of what the disk holds: the files the session put there.
    const StagingProgress& inPlace = timeline.Now().inPlace;
    const int steps = inPlace.moves + inPlace.copies;
    if (timeline.Mismatches() < fewest || (timeline.Mismatches() == fewest && steps > mostInPlace)) {
      fewest = timeline.Mismatches();
      mostInPlace = steps;
      nearest = moment;
    }
    if (!timeline.Next()) break;
  }
  // Nothing fits: the moment nearest to the disk tells where it differs.
  SessionTimeline again(record);
  for (size_t moment = 0; moment < nearest; ++moment) again.Next();
  SessionStanding standing;
  standing.state = SessionStanding::State::unrecognised;
  standing.misplaced = again.MisplacedNow();
  return standing;
}

std::vector<std::string> SessionTemporaries(const SessionRecord& record) {
  std::set<std::string> directories;
  for (const SessionStep& step : record.plan.moves) {
    directories.insert(DirectoryOf(step.onDisk.destination));
    if (step.acrossFileSystems) directories.insert(DirectoryOf(step.onDisk.source));
  }
  for (const SessionStep& step : record.plan.copies) directories.insert(DirectoryOf(step.onDisk.destination));
  const std::string prefix = std::string(kCopyTemporaryPrefix) + std::to_string(record.launcher) + "-";
  std::vector<std::string> temporaries;
  for (const std::string& directory : directories) {
    if (directory.empty()) continue;
    const std::string inside = directory.back() == kPathSeparator ? directory : directory + kPathSeparator;
    for (const std::string& name : DirectoryEntryNames(directory))
      if (name.compare(0, prefix.size(), prefix) == 0) temporaries.push_back(inside + name);
  }
  return temporaries;
}

bool UndoSession(const SessionRecord& record, const SessionStanding& standing, FileOps& files, StagingWatch* watch) {
  if (standing.state != SessionStanding::State::inPlace) return standing.state == SessionStanding::State::untouched;
  StagingProgress left = standing.inPlace;
  return RollBackStaging(record.plan, left, files, watch);
}
