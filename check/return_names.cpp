#include "check/return_names.h"

#include <unordered_set>

#include "check/simulated_disk.h"
#include "platform/disk_view.h"
#include "platform/long_names.h"
#include "platform/path_syntax.h"
#include "script/disk_names.h"

namespace {

// Whether `path` is one of `entries` (keys as CaseBlindEntryKey gives them)
// or lies inside one.
bool AtOrBelowAny(const std::string& path, const std::unordered_set<std::string>& entries) {
  for (std::string key = CaseBlindEntryKey(path);;) {
    if (entries.count(key)) return true;
    const std::string parent = SimulatedDisk::ParentOf(key);
    if (parent == key) return false;
    key = CaseBlindEntryKey(parent);
  }
}

// `resolved` with its last name spelled as in `written`, which names the same
// entry in other letters (an empty `written` is `resolved` itself).
std::string WithLastNameAsWritten(const std::string& resolved, const std::string& written) {
  if (written.empty()) return resolved;
  const std::string name = SimulatedDisk::NameOf(resolved);
  std::string renamed = resolved;
  renamed.replace(WithoutTrailingSeparators(resolved).size() - name.size(), name.size(),
                  SimulatedDisk::NameOf(written));
  return renamed;
}

}  // namespace

ReturnNames NamesToReturnUnder(const LauncherPlan& plan) {
  ReturnNames names{plan.moves, {}};
  if (FileSystemMatchesNames()) return names;
  // What earlier moves put in place: the plan, made before any step, never
  // read a name there on disk.
  std::unordered_set<std::string> placedBySession;
  for (size_t move = 0; move < plan.moves.size(); ++move) {
    std::string& source = names.moves[move].source;
    const std::string& written = plan.movesAsWritten[move].source;
    if (!RealDisk().Exists(source)) {
      // Gone: its last name is the script's unless the plan found it on disk.
      if (written.empty() || SimulatedDisk::NameOf(source) == SimulatedDisk::NameOf(written))
        names.asWritten.insert(source);
    } else if (AtOrBelowAny(source, placedBySession)) {
      // Held by a later step's file, whose name is that step's own spelling.
      source = WithLastNameAsWritten(source, written);
      names.asWritten.insert(source);
    }
    placedBySession.insert(CaseBlindEntryKey(plan.moves[move].destination));
  }
  return names;
}
