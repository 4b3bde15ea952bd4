#include "staging/leftovers.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/disk_view.h"
#include "platform/file_ops.h"
#include "platform/long_names.h"
#include "platform/path_syntax.h"

namespace {

// A path as the session's steps name it: without regard to ASCII letter
// case, as the launcher's letter-case layer finds names.
std::string Folded(const std::string& path) { return FoldedAscii(path); }

// What undoing the steps newest first would find, without undoing anything:
// each step judged done is set aside (a copy removed, a move put back, a
// moved directory with everything in it). Names are matched as the
// launcher's steps match them. Each change has its moment: what a directory
// put back holds is what its old place held at that moment, not what a
// later change put there.
class UndoSimulation {
  // More directories put back inside each other than any plan holds.
  static constexpr int kMostDirectoryHops = 64;
  static constexpr int kNow = std::numeric_limits<int>::max();

 public:
  explicit UndoSimulation(DiskNameCache& names) : m_names(names) {}

  bool Exists(const std::string& path) const {
    // Nothing judged done so far, as on a disk no session was cut short on:
    // the disk alone answers.
    if (m_changes.empty()) return ExistsOnDisk(path);
    std::string at = path;
    int before = kNow;
    for (int hop = 0; hop < kMostDirectoryHops; ++hop) {
      const std::string key = CaseBlindEntryKey(at);
      const Change* change = LatestChange(key, before);
      const DirectoryBack* back = LatestDirectoryBackOver(key, before);
      if (change && (!back || change->moment >= back->moment)) return change->exists;
      if (!back) break;
      // Below where a directory left, nothing is left.
      if (!IsAtOrInside(key, back->undone)) return false;
      at = InOldPlace(at, *back);
      before = back->moment;
    }
    return ExistsOnDisk(at);
  }
  // The entry on the disk itself that holds what `path` holds once the steps
  // judged so far are undone.
  std::string OnDisk(const std::string& path) const {
    std::string at = path;
    int before = kNow;
    for (int hop = 0; hop < kMostDirectoryHops; ++hop) {
      const std::string key = CaseBlindEntryKey(at);
      const DirectoryBack* back = LatestDirectoryBackOver(key, before);
      if (!back || !IsAtOrInside(key, back->undone)) break;
      at = InOldPlace(at, *back);
      before = back->moment;
    }
    return FileSystemMatchesNames() ? at : OnDiskPath(at, m_names);
  }
  // What the entry OnDisk gives for `path` is.
  EntryFacts FactsOnDisk(const std::string& path) const { return m_names.Facts(OnDisk(path)); }
  void Remove(const std::string& path) { Note(path, false, ++m_moment); }
  void MoveBack(const FilePair& pair) {
    const bool directory = FactsOnDisk(pair.destination).directory;
    ++m_moment;
    if (directory) {
      const std::string from = WithoutTrailingSeparators(pair.destination);
      m_directoriesBack.push_back({m_moment, CaseBlindEntryKey(pair.source), CaseBlindEntryKey(from), from});
    }
    Note(pair.destination, false, m_moment);
    Note(pair.source, true, m_moment);
  }

 private:
  struct Change {
    int moment;
    bool exists;
  };
  // A directory put back from `from` to `undone` at `moment`: what lies
  // below `undone` from then on lay below `from` just before, and nothing
  // lies below `from` any more.
  struct DirectoryBack {
    int moment;
    std::string undone;   // CaseBlindEntryKey
    std::string fromKey;  // CaseBlindEntryKey
    std::string from;     // as the steps name it, no separators after it
  };

  void Note(const std::string& path, bool exists, int moment) {
    m_changes[CaseBlindEntryKey(path)].push_back({moment, exists});
  }
  // The latest change before `before` to the entry `key` (CaseBlindEntryKey)
  // itself.
  const Change* LatestChange(const std::string& key, int before) const {
    const auto changes = m_changes.find(key);
    if (changes == m_changes.end()) return nullptr;
    for (auto change = changes->second.rbegin(); change != changes->second.rend(); ++change)
      if (change->moment < before) return &*change;
    return nullptr;
  }
  // The latest directory put back before `before` that the entry `key`
  // (CaseBlindEntryKey) is or lies in, at its new place or its old.
  const DirectoryBack* LatestDirectoryBackOver(const std::string& key, int before) const {
    for (auto back = m_directoriesBack.rbegin(); back != m_directoriesBack.rend(); ++back)
      if (back->moment < before && (IsAtOrInside(key, back->undone) || IsAtOrInside(key, back->fromKey))) return &*back;
    return nullptr;
  }
  static bool IsAtOrInside(const std::string& key, const std::string& directory) {
    return key == directory || IsInsideDirectory(key, directory);
  }
  // `path`, at or below where `back` put its directory, where it was before.
  static std::string InOldPlace(const std::string& path, const DirectoryBack& back) {
    const std::string trimmed = WithoutTrailingSeparators(path);
    return back.from + trimmed.substr(back.undone.size());
  }

  // Whether the disk holds `path`, found as the launcher's steps find names.
  bool ExistsOnDisk(const std::string& path) const {
    if (FileSystemMatchesNames()) return m_names.Exists(path);
    const std::string onDisk = OnDiskPath(path, m_names);
    return m_names.Exists(onDisk) || MatchesSeveralEntries(onDisk, m_names);
  }

  DiskNameCache& m_names;
  int m_moment = 0;
  // Keyed by CaseBlindEntryKey, each entry's changes in order.
  std::unordered_map<std::string, std::vector<Change>> m_changes;
  std::vector<DirectoryBack> m_directoriesBack;
};

bool SameContent(const UndoSimulation& undo, const FilePair& pair) {
  return SameFileContent(undo.OnDisk(pair.source), undo.OnDisk(pair.destination));
}

// Where each name is first moved away from: in the usual mod pattern a game
// file is moved aside and the mod's file then takes its name, so before the
// session that name is rightly occupied.
class VacatedNames {
 public:
  explicit VacatedNames(const FileList& moves) {
    for (size_t i = 0; i < moves.size(); ++i) m_firstMoveFrom.emplace(Folded(moves[i].source), i);
  }
  // Whether a move before the one numbered `earlierThan` (from 0) takes its
  // file away from `path`.
  bool ByMoveBefore(const std::string& path, size_t earlierThan) const { return FirstMoveFrom(path) < earlierThan; }
  // The first move (from 0) that takes its file from `path`; npos for none.
  size_t FirstMoveFrom(const std::string& path) const {
    const auto first = m_firstMoveFrom.find(Folded(path));
    return first == m_firstMoveFrom.end() ? std::string::npos : first->second;
  }

 private:
  std::unordered_map<std::string, size_t> m_firstMoveFrom;
};

LeftoverStep JudgeCopy(const FilePair& pair, int index, const VacatedNames& vacated, size_t moveCount,
                       UndoSimulation& undo) {
  LeftoverStep step{StepMethod::copy, index, false, ""};
  if (!undo.Exists(pair.destination)) return step;
  step.done = undo.Exists(pair.source) && SameContent(undo, pair);
  if (step.done)
    undo.Remove(pair.destination);
  else if (!vacated.ByMoveBefore(pair.destination, moveCount))
    step.note = "its destination exists but does not hold its source's bytes";
  return step;
}

bool OnTwoFileSystems(const UndoSimulation& undo, const FilePair& pair) {
  return undo.FactsOnDisk(pair.source).fileSystem != undo.FactsOnDisk(pair.destination).fileSystem;
}

const char kBothExist[] = "its source and destination both exist";

LeftoverStep JudgeMove(const FilePair& pair, int index, const VacatedNames& vacated, UndoSimulation& undo,
                       bool& cutShort, bool& bothInVacatedName) {
  LeftoverStep step{StepMethod::move, index, false, ""};
  cutShort = false;
  const bool source = undo.Exists(pair.source), destination = undo.Exists(pair.destination);
  bothInVacatedName = source && destination;
  step.done = !source && destination;
  if (step.done) {
    undo.MoveBack(pair);
  } else if (source && destination && !vacated.ByMoveBefore(pair.destination, static_cast<size_t>(index))) {
    cutShort = OnTwoFileSystems(undo, pair) && SameContent(undo, pair);
    bothInVacatedName = false;
    if (cutShort)
      undo.Remove(pair.destination);
    else
      step.note = kBothExist;
  }
  return step;
}

// A move that is not done though its destination holds a file, in a name an
// earlier move vacates, leaves that earlier move finding its own source
// taken. The fault is the later move's: something stands at its source,
// where the file at its destination must return.
void BlameWhereTheFileCannotReturn(const FileList& moves, const VacatedNames& vacated,
                                   const std::vector<size_t>& bothInVacatedName, std::vector<LeftoverStep>& steps) {
  for (const size_t later : bothInVacatedName) {
    const size_t earlier = vacated.FirstMoveFrom(moves[later].destination);
    if (earlier >= later || steps[earlier].note != kBothExist) continue;
    steps[earlier].note.clear();
    steps[later].note = "its source holds a file, where the file at its destination must return";
  }
}

// The number of leading done steps, when no later step is done; -1 otherwise.
int DonePrefix(const std::vector<LeftoverStep>& steps, size_t from, size_t to) {
  size_t done = from;
  while (done < to && steps[done].done) ++done;
  for (size_t later = done; later < to; ++later)
    if (steps[later].done) return -1;
  return static_cast<int>(done - from);
}

// Copies up to the last one in place, when every one before it is in place
// or gone: a copy the game deleted counts as removed, as in the launcher's
// own undo, and marked done so.
int CopiesDone(std::vector<LeftoverStep>& steps, size_t from, size_t to) {
  size_t last = to;
  while (last > from && !steps[last - 1].done) --last;
  for (size_t j = from; j < last; ++j) {
    if (!steps[j].note.empty()) return -1;
    steps[j].done = true;
  }
  return static_cast<int>(last - from);
}

std::string DirectoryOf(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? "" : path.substr(0, separator + 1);
}

// A copy writes its temporary file beside its destination; a move's copy
// does too, in either direction. The listings the plan read serve, as
// nothing has been done since.
std::vector<std::string> CopyTemporaries(const FileList& moves, const FileList& copies, DiskNameCache& names) {
  std::set<std::string> directories;
  for (const FileList* list : {&moves, &copies})
    for (const FilePair& pair : *list) {
      directories.insert(DirectoryOf(pair.destination));
      if (list == &moves) directories.insert(DirectoryOf(pair.source));
    }
  std::vector<std::string> found;
  const std::string prefix = kCopyTemporaryPrefix;
  for (const std::string& directory : directories) {
    if (directory.empty()) continue;
    // Listings are known by their directories without a separator after them.
    const std::string listed = directory.size() > 1 ? directory.substr(0, directory.size() - 1) : directory;
    for (const std::string& name : names.Entries(listed))
      if (name.compare(0, prefix.size(), prefix) == 0) found.push_back(directory + name);
  }
  return found;
}

// The most moves before the first `movesDone` that would leave the very same
// names, but files in other places: the moves between only pass names around
// (each name one of them takes away is one another puts in place) without
// bringing each file back to its own name, as a swap through a name an
// earlier move vacated does. Then nothing on disk but the files' bytes tells
// whether they were done. Moves that bring every file back (a file moved
// away and back) leave the same files either way. -1 when there is none.
int SwappedWithFewerMoves(const FileList& moves, int movesDone) {
  // Per name, how many more times the moves from `fewer` on put it in place
  // than take it away.
  std::unordered_map<std::string, int> balance;
  int unbalanced = 0;
  auto count = [&](const std::string& key, int change) {
    int& names = balance[key];
    unbalanced += (names + change != 0) - (names != 0);
    names += change;
  };
  // Per name, where the file it holds before move `fewer` is once every
  // done move is done, where that is not the name itself ("" where it holds
  // none of theirs).
  std::unordered_map<std::string, std::string> endsAt;
  int elsewhere = 0;
  auto end = [&](const std::string& key) {
    const auto known = endsAt.find(key);
    return known == endsAt.end() ? key : known->second;
  };
  auto setEnd = [&](const std::string& key, const std::string& last) {
    const std::string before = end(key);
    elsewhere += (!last.empty() && last != key) - (!before.empty() && before != key);
    endsAt[key] = last;
  };
  for (int fewer = movesDone - 1; fewer >= 0; --fewer) {
    const std::string source = CaseBlindEntryKey(moves[fewer].source);
    const std::string destination = CaseBlindEntryKey(moves[fewer].destination);
    count(destination, 1);
    count(source, -1);
    setEnd(source, end(destination));
    setEnd(destination, "");
    if (unbalanced == 0 && elsewhere > 0) return fewer;
  }
  return -1;
}

}  // namespace

LeftoverReport JudgeLeftovers(const FileList& moves, const FileList& copies, DiskNameCache& names) {
  LeftoverReport report;
  report.temporaries = CopyTemporaries(moves, copies, names);
  report.steps.resize(moves.size() + copies.size());
  UndoSimulation undo(names);
  const VacatedNames vacated(moves);
  for (size_t j = copies.size(); j-- > 0;)
    report.steps[moves.size() + j] = JudgeCopy(copies[j], static_cast<int>(j), vacated, moves.size(), undo);
  std::vector<int> cutShort;
  std::vector<size_t> bothInVacatedName;
  for (size_t i = moves.size(); i-- > 0;) {
    bool cut = false, both = false;
    report.steps[i] = JudgeMove(moves[i], static_cast<int>(i), vacated, undo, cut, both);
    if (cut) cutShort.push_back(static_cast<int>(i));
    if (both && !report.steps[i].done) bothInVacatedName.push_back(i);
  }
  BlameWhereTheFileCannotReturn(moves, vacated, bothInVacatedName, report.steps);

  const int movesDone = DonePrefix(report.steps, 0, moves.size());
  const int copiesDone = CopiesDone(report.steps, moves.size(), report.steps.size());
  // Only the move right after the done ones can have been cut short.
  const bool cutRightAfter = cutShort.empty() || (cutShort.size() == 1 && cutShort[0] == movesDone);
  const bool prefix = movesDone >= 0 && copiesDone >= 0 && cutRightAfter &&
                      (copiesDone == 0 || movesDone == static_cast<int>(moves.size()));
  // A step that is not done but whose files were touched (a copy the game
  // changed, a move cut short) means the disk is not as the plan left it:
  // undoing only the rest would leave the game neither as it was nor modded.
  const bool touched = std::any_of(report.steps.begin(), report.steps.end(),
                                   [](const LeftoverStep& step) { return !step.done && !step.note.empty(); });
  if (!prefix || touched) {
    report.state = LeftoverState::unrecognised;
  } else if (movesDone + copiesDone > 0 || !cutShort.empty()) {
    report.state = LeftoverState::leftovers;
    report.movesDone = movesDone;
    report.copiesDone = copiesDone;
    report.cutShortMove = cutShort.empty() ? -1 : cutShort[0];
    // Nothing but copies proves no session: files holding the mod's bytes may
    // as well have been put there by hand, or shipped so.
    if (movesDone == 0 && cutShort.empty()) {
      report.state = LeftoverState::ambiguous;
      report.ambiguity = "files that hold the mod's bytes may be the player's own, put there by hand";
    }
    // A copy in place adds a name no move takes away: only without one can
    // fewer moves leave the same names.
    const int fewer = copiesDone == 0 ? SwappedWithFewerMoves(moves, movesDone) : -1;
    if (fewer >= 0) {
      report.state = LeftoverState::ambiguous;
      report.ambiguity = fewer == 0 ? "the files are also as they are before any session"
                                    : "the files are also as a session leaves them with only the first " +
                                          std::to_string(fewer) + (fewer == 1 ? " move" : " moves") + " in place";
    }
  }
  return report;
}
