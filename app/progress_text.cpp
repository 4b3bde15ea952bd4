#include "app/progress_text.h"

#include <vector>

#include "app/terminal_columns.h"
#include "report/translation.h"

namespace {

const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};

// "Moving <path>", ...
std::string StepText(StepKind kind, const std::string& path) {
  switch (kind) {
    case StepKind::move:
      return Translated("Moving %s", {path});
    case StepKind::copy:
      return Translated("Copying %s", {path});
    case StepKind::removeCopy:
      return Translated("Removing %s", {path});
    case StepKind::moveBack:
      return Translated("Moving back %s", {path});
  }
  return path;
}

}  // namespace

std::string GroupedNumber(std::uint64_t number) {
  std::string digits = std::to_string(number);
  // TRANSLATORS: the mark between groups of three digits, as in 1,234,567.
  const std::string separator = Translated(",");
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, separator);
  return digits;
}

std::string ByteCount(std::uint64_t bytes) {
  if (bytes < 1024) return TranslatedPlural("%s byte", "%s bytes", bytes, {std::to_string(bytes)});
  double size = static_cast<double>(bytes) / 1024;
  size_t unit = 0;
  // 1023.96 KB would print as "1024.0 KB": it is 1.0 MB.
  for (; size >= 1023.95 && unit + 1 < std::size(kUnits); ++unit) size /= 1024;
  // Tenths by hand: the decimal mark is the translation's.
  const std::uint64_t tenths = static_cast<std::uint64_t>(size * 10 + 0.5);
  return Translated("%s.%s %s", {std::to_string(tenths / 10), std::to_string(tenths % 10), kUnits[unit]});
}

std::string ProgressHeading(ProgressPass pass) {
  switch (pass) {
    case ProgressPass::planning:
      return Translated("Getting ready to put the mod's files in place");
    case ProgressPass::applying:
      return Translated("Putting the mod's files in place");
    case ProgressPass::undoing:
      return Translated("Putting the game's files back as they were");
  }
  return "";
}

std::string ProgressCounts(const ProgressState& state) {
  if (state.pass == ProgressPass::planning) {
    const size_t files = (state.total + 1) / 2;
    return TranslatedPlural("Looking at the script's %s file", "Looking at the script's %s files", files,
                            {GroupedNumber(files)});
  }
  const std::vector<std::string> counts = {GroupedNumber(state.done), GroupedNumber(state.total),
                                           ByteCount(state.bytes)};
  if (state.pass == ProgressPass::applying)
    return state.bytes == 0 ? TranslatedPlural("%s of %s file in place", "%s of %s files in place", state.total, counts)
                            : TranslatedPlural("%s of %s file in place, %s moved or copied",
                                               "%s of %s files in place, %s moved or copied", state.total, counts);
  return state.bytes == 0 ? TranslatedPlural("%s of %s file put back", "%s of %s files put back", state.total, counts)
                          : TranslatedPlural("%s of %s file put back, %s moved back",
                                             "%s of %s files put back, %s moved back", state.total, counts);
}

std::string CurrentStep(const ProgressState& state) {
  if (state.pass == ProgressPass::planning) return Translated("Looking at %s", {state.path});
  std::string step = StepText(state.kind, state.path);
  if (state.size) step += " (" + ByteCount(*state.size) + ")";
  return step;
}

namespace {

// The counts for the terminal line, from the window's words to the fewest:
// "vantor: 12 of 40 files in place, 3.0 MB moved or copied: ", then
// "vantor: 12/40, 3.0 MB: ", then "12/40: ".
std::vector<std::string> CountsForTheLine(const std::string& appName, const ProgressState& state) {
  // Looks are no unit a player knows: planning counts in hundredths.
  const std::string fraction = state.pass == ProgressPass::planning
                                   ? std::to_string(state.total > 0 ? state.done * 100 / state.total : 0) + "%"
                                   : GroupedNumber(state.done) + "/" + GroupedNumber(state.total);
  const std::string bytes = state.bytes > 0 ? ", " + ByteCount(state.bytes) : "";
  return {appName + ": " + ProgressCounts(state) + ": ", appName + ": " + fraction + bytes + ": ", fraction + ": "};
}

// The path with as much of its start left out as `room` needs, "..." in its
// place; empty when that would cut into its last name.
std::string PathKeepingItsName(const std::string& path, size_t room) {
  const size_t length = ColumnCount(path);
  if (length <= room) return path;
  const size_t nameLength = ColumnCount(path.substr(path.find_last_of('/') + 1));
  if (room < nameLength + 3) return "";
  return "..." + LastColumns(path, room - 3);
}

}  // namespace

// What gives way first when the terminal is narrow: the counts' words, then
// the start of the path, then the file's size, and only last the file's own
// name, which tells files apart.
std::string ProgressLineText(const std::string& appName, const ProgressState& state, size_t columns) {
  const size_t room = columns > 0 ? columns - 1 : 0;
  const std::vector<std::string> counts = CountsForTheLine(appName, state);
  const std::string size = state.size ? " (" + ByteCount(*state.size) + ")" : "";
  const size_t pathLength = ColumnCount(state.path);
  for (const std::string& fixed : counts)
    if (ColumnCount(fixed) + pathLength + size.size() <= room) return fixed + state.path + size;
  const std::string& fewest = counts.back();
  const size_t fixedLength = ColumnCount(fewest);
  if (fixedLength >= room) return FirstColumns(fewest, room);
  for (const std::string& tail : {size, std::string()}) {
    if (fixedLength + tail.size() >= room) continue;
    const std::string path = PathKeepingItsName(state.path, room - fixedLength - tail.size());
    if (!path.empty()) return fewest + path + tail;
  }
  const size_t pathRoom = room - fixedLength;
  if (pathRoom <= 3) return fewest + std::string(pathRoom, '.');
  return fewest + "..." + LastColumns(state.path, pathRoom - 3);
}
