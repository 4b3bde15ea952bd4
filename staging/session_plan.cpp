#include "staging/session_plan.h"

#include <algorithm>
#include <unordered_map>

#include "platform/file_ops.h"
#include "platform/long_names.h"
#include "platform/path_syntax.h"
#include "staging/case_insensitive_file_ops.h"
#include "staging/session_model.h"

namespace {

std::string ParentOf(const std::string& path) {
  const std::string trimmed = WithoutTrailingSeparators(path);
  const size_t separator = trimmed.rfind(kPathSeparator);
  if (separator == std::string::npos) return trimmed;
  return separator == 0 ? trimmed.substr(0, 1) : trimmed.substr(0, separator);
}

std::string NameOf(const std::string& path) {
  const std::string trimmed = WithoutTrailingSeparators(path);
  return trimmed.substr(trimmed.rfind(kPathSeparator) + 1);
}

// The disk as the steps planned so far leave it, for the names of the next:
// what a directory the session moves holds is read where it stood before.
class PlannedDisk : public DiskView {
 public:
  PlannedDisk(const SessionModel& model, DiskView& disk) : m_model(model), m_disk(disk) {}

  std::vector<std::string> EntryNames(const std::string& directory) override {
    const std::string origin = m_model.OriginOf(directory);
    if (origin.empty()) return {};
    std::vector<std::string> names = m_disk.EntryNames(origin);
    m_model.ForEachChild(directory, [&names](const std::string& name, const Occupant& occupant) {
      const auto listed = std::find(names.begin(), names.end(), name);
      const bool present = occupant.kind != Occupant::Kind::absent && occupant.kind != Occupant::Kind::unknown;
      if (present && listed == names.end()) names.push_back(name);
      if (!present && listed != names.end()) names.erase(listed);
    });
    return names;
  }
  bool Exists(const std::string& path) override { return Facts(path).exists; }
  EntryFacts Facts(const std::string& path) override {
    const Occupant occupant = m_model.At(path);
    if (occupant.kind == Occupant::Kind::absent) return {};
    if (occupant.kind == Occupant::Kind::unknown || occupant.kind == Occupant::Kind::entry)
      return m_disk.Facts(m_model.OriginOf(path));
    EntryFacts copy;
    copy.exists = copy.regular = true;
    return copy;
  }

 private:
  const SessionModel& m_model;
  DiskView& m_disk;
};

// The target of the letter-case layer while a session is planned: it takes
// no step, but notes the names the layer hands on, looks at what stands at
// them, and follows the step in the model.
class StepPlanner : public FileOps {
 public:
  StepPlanner(SessionModel& model, DiskNameCache& names, std::vector<PathBefore>& before)
      : m_model(model), m_names(names), m_before(before) {}

  void Begin(SessionStep& step) { m_step = &step; }

  int RenameNoReplace(const std::string& from, const std::string& to) override {
    m_step->onDisk = {from, to};
    const Occupant source = Source(from);
    NoteWhatStands(to);
    const std::uint64_t sourceVolume = VolumeOf(source, from), destinationVolume = VolumeOfDirectoryOf(to);
    // A volume that cannot be read is where the step fails anyway.
    m_step->acrossFileSystems = sourceVolume != 0 && destinationVolume != 0 && sourceVolume != destinationVolume;
    if (source.identity.kind != FileIdentity::Kind::file) m_directories.clear();
    m_model.Move(from, to, m_step->acrossFileSystems, true, &source);
    return 0;
  }
  int CopyNoReplace(const std::string& from, const std::string& to) override {
    m_step->onDisk = {from, to};
    NoteWhatStands(to);
    m_model.Put(to, {Occupant::Kind::sessionCopy, {}, "", false});
    return 0;
  }
  // A rename that cannot fail needs no copy; nothing is removed while planning.
  int CopyForMove(const std::string& from, const std::string& to) override { return RenameNoReplace(from, to); }
  int Remove(const std::string&) override { return 0; }

 private:
  // What a move takes from `path`: what an earlier step put there, else what
  // stands there on disk, which stood there before the session, noted on the
  // step, or where `path` lies in a directory an earlier step moved, apart.
  Occupant Source(const std::string& path) {
    const Occupant& known = m_model.At(path);
    if (known.kind != Occupant::Kind::unknown) return {known.kind, known.identity, "", false};
    const std::string origin = m_model.HasContainers() ? m_model.OriginOf(path) : WithoutTrailingSeparators(path);
    const FileIdentity identity = IdentityOf(origin);
    if (origin == WithoutTrailingSeparators(path))
      m_step->sourceBefore = identity;
    else
      m_before.push_back({origin, identity});
    // The move that follows puts it in the model.
    return Occupant::Before(origin, identity);
  }

  // Notes what stands at a step's destination where no earlier step tells,
  // which is what stood there before the session: nothing, almost always,
  // when the step succeeds, and then nothing is noted.
  void NoteWhatStands(const std::string& path) {
    if (m_model.At(path).kind != Occupant::Kind::unknown) return;
    const std::string origin = m_model.HasContainers() ? m_model.OriginOf(path) : WithoutTrailingSeparators(path);
    if (ExistsOnDisk(path, origin)) m_before.push_back({origin, IdentityOf(origin)});
  }

  // Where the disk's names are read per directory (Linux), the listing the
  // plan read answers for most paths without asking the disk again.
  bool ExistsOnDisk(const std::string& path, const std::string& origin) {
    if (FileSystemMatchesNames()) return m_names.Exists(origin);
    const Listing& listing = *DirectoryOf(path).listing;
    return listing.find(NameOf(path)) != listing.end();
  }

  // What is known of the directory `path` lies in: its listing (where names
  // are read per directory) and its file system, asked of once. Forgotten
  // when a step moves what is not a file, which may take a directory and
  // its listing with it.
  struct Directory {
    const Listing* listing = nullptr;
    std::uint64_t volume = 0;
  };
  const Directory& DirectoryOf(const std::string& path) {
    const std::string parent = ParentOf(path);
    const auto [known, added] = m_directories.try_emplace(parent);
    if (added) {
      known->second.listing = FileSystemMatchesNames() ? &m_noListing : &m_names.Entries(parent);
      known->second.volume = IdentityOf(m_model.OriginOf(parent)).volume;
    }
    return known->second;
  }

  std::uint64_t VolumeOf(const Occupant& occupant, const std::string& path) {
    return occupant.kind == Occupant::Kind::entry ? occupant.identity.volume : VolumeOfDirectoryOf(path);
  }
  // The file system of the directory `path` lies in.
  std::uint64_t VolumeOfDirectoryOf(const std::string& path) { return DirectoryOf(path).volume; }

  SessionModel& m_model;
  DiskNameCache& m_names;
  std::vector<PathBefore>& m_before;
  SessionStep* m_step = nullptr;
  std::unordered_map<std::string, Directory> m_directories;
  const Listing m_noListing;
};

// Plans each step of `list` with `take`, the layer's operation for it;
// false once the layer refuses one. The pairs are moved into the steps.
template <typename Take>
bool PlanSteps(FileList& list, std::vector<SessionStep>& steps, StepPlanner& planner, PlanningLooks* looks, Take take) {
  steps.reserve(list.size());
  for (FilePair& pair : list) {
    if (looks && !looks->GoOn()) return false;
    steps.push_back({std::move(pair), {}, 0, false, std::nullopt});
    SessionStep& step = steps.back();
    planner.Begin(step);
    step.refusal = take(step.named);
    if (looks) looks->Looked(step.named.destination);
    if (step.refusal != 0) {
      step.onDisk = step.named;
      return false;
    }
  }
  return true;
}

}  // namespace

SessionPlan PlanSession(FileList moves, FileList copies, DiskNameCache& names, PlanningLooks* looks) {
  SessionPlan plan;
  SessionModel model;
  DiskView& disk = names.View();
  PlannedDisk planned(model, disk);
  names.ReadThrough(planned);
  StepPlanner planner(model, names, plan.before);
  CaseInsensitiveFileOps layer(planner, names);
  const bool movesPlanned = PlanSteps(moves, plan.moves, planner, looks, [&layer](const FilePair& pair) {
    return layer.RenameNoReplace(pair.source, pair.destination);
  });
  if (movesPlanned)
    PlanSteps(copies, plan.copies, planner, looks,
              [&layer](const FilePair& pair) { return layer.CopyNoReplace(pair.source, pair.destination); });
  // From here on names are read from the disk itself, as the steps leave it.
  names.ReadThrough(disk);
  return plan;
}

SessionPlan StepsAsGiven(const FileList& moves, const FileList& copies) {
  SessionPlan plan;
  for (const FilePair& pair : moves) plan.moves.push_back(SessionStep::Of(pair));
  for (const FilePair& pair : copies) plan.copies.push_back(SessionStep::Of(pair));
  return plan;
}
