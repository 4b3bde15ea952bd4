#include "app/progress_text.h"

#include <cstdio>
#include <vector>

namespace {

const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The last `count` characters of `text`.
std::string LastCharacters(const std::string& text, size_t count) {
  size_t start = text.size();
  for (size_t kept = 0; start > 0 && kept < count;) {
    --start;
    if (!IsContinuationByte(text[start])) ++kept;
  }
  return text.substr(start);
}

// The first `count` characters of `text`.
std::string FirstCharacters(const std::string& text, size_t count) {
  size_t end = 0;
  for (size_t kept = 0; end < text.size(); ++end) {
    if (!IsContinuationByte(text[end]) && kept++ == count) break;
  }
  return text.substr(0, end);
}

const char* StepVerb(StepKind kind) {
  switch (kind) {
    case StepKind::move:
      return "Moving";
    case StepKind::copy:
      return "Copying";
    case StepKind::removeCopy:
      return "Removing";
    case StepKind::moveBack:
      return "Moving back";
  }
  return "";
}

}  // namespace

std::string GroupedNumber(std::uint64_t number) {
  std::string digits = std::to_string(number);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string ByteCount(std::uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  double size = static_cast<double>(bytes) / 1024;
  size_t unit = 0;
  // 1023.96 KB would print as "1024.0 KB": it is 1.0 MB.
  for (; size >= 1023.95 && unit + 1 < std::size(kUnits); ++unit) size /= 1024;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", size, kUnits[unit]);
  return text;
}

std::string ProgressHeading(ProgressPass pass) {
  switch (pass) {
    case ProgressPass::planning:
      return "Getting ready to put the mod's files in place";
    case ProgressPass::applying:
      return "Putting the mod's files in place";
    case ProgressPass::undoing:
      return "Putting the game's files back as they were";
  }
  return "";
}

std::string ProgressCounts(const ProgressState& state) {
  if (state.pass == ProgressPass::planning) {
    const size_t files = (state.total + 1) / 2;
    return "Looking at the script's " + GroupedNumber(files) + (files == 1 ? " file" : " files");
  }
  const bool applying = state.pass == ProgressPass::applying;
  std::string counts = GroupedNumber(state.done) + " of " + GroupedNumber(state.total) +
                       (state.total == 1 ? " file" : " files") + (applying ? " in place" : " put back");
  if (state.bytes > 0) counts += ", " + ByteCount(state.bytes) + (applying ? " moved or copied" : " moved back");
  return counts;
}

std::string CurrentStep(const ProgressState& state) {
  if (state.pass == ProgressPass::planning) return "Looking at " + state.path;
  std::string step = std::string(StepVerb(state.kind)) + " " + state.path;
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
  const size_t length = CharacterCount(path);
  if (length <= room) return path;
  const size_t nameLength = CharacterCount(path.substr(path.find_last_of('/') + 1));
  if (room < nameLength + 3) return "";
  return "..." + LastCharacters(path, room - 3);
}

}  // namespace

// What gives way first when the terminal is narrow: the counts' words, then
// the start of the path, then the file's size, and only last the file's own
// name, which tells files apart.
std::string ProgressLineText(const std::string& appName, const ProgressState& state, size_t columns) {
  const size_t room = columns > 0 ? columns - 1 : 0;
  const std::vector<std::string> counts = CountsForTheLine(appName, state);
  const std::string size = state.size ? " (" + ByteCount(*state.size) + ")" : "";
  const size_t pathLength = CharacterCount(state.path);
  for (const std::string& fixed : counts)
    if (CharacterCount(fixed) + pathLength + size.size() <= room) return fixed + state.path + size;
  const std::string& fewest = counts.back();
  const size_t fixedLength = CharacterCount(fewest);
  if (fixedLength >= room) return FirstCharacters(fewest, room);
  for (const std::string& tail : {size, std::string()}) {
    if (fixedLength + tail.size() >= room) continue;
    const std::string path = PathKeepingItsName(state.path, room - fixedLength - tail.size());
    if (!path.empty()) return fewest + path + tail;
  }
  const size_t pathRoom = room - fixedLength;
  if (pathRoom <= 3) return fewest + std::string(pathRoom, '.');
  return fewest + "..." + LastCharacters(state.path, pathRoom - 3);
}

size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  for (char c : text) count += !IsContinuationByte(c);
  return count;
}
