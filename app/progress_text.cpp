#include "app/progress_text.h"

#include <cstdio>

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
  return pass == ProgressPass::applying ? "Putting the mod's files in place"
                                        : "Putting the game's files back as they were";
}

std::string ProgressCounts(const ProgressState& state) {
  const bool applying = state.pass == ProgressPass::applying;
  std::string counts = GroupedNumber(state.done) + " of " + GroupedNumber(state.total) +
                       (state.total == 1 ? " file" : " files") + (applying ? " in place" : " put back");
  if (state.bytes > 0) counts += ", " + ByteCount(state.bytes) + (applying ? " moved or copied" : " moved back");
  return counts;
}

std::string CurrentStep(const ProgressState& state) {
  std::string step = std::string(StepVerb(state.kind)) + " " + state.path;
  if (state.size) step += " (" + ByteCount(*state.size) + ")";
  return step;
}

std::string ProgressLineText(const std::string& appName, const ProgressState& state, size_t columns) {
  const size_t room = columns > 0 ? columns - 1 : 0;
  const std::string fixed = appName + ": " + ProgressCounts(state) + ": ";
  const size_t fixedLength = CharacterCount(fixed);
  if (fixedLength >= room) return FirstCharacters(fixed, room);
  // The size tells why a step takes long; it goes before the path does.
  std::string size = state.size ? " (" + ByteCount(*state.size) + ")" : "";
  if (fixedLength + size.size() + 4 > room) size.clear();
  const size_t pathRoom = room - fixedLength - size.size();
  const size_t pathLength = CharacterCount(state.path);
  if (pathLength <= pathRoom) return fixed + state.path + size;
  if (pathRoom <= 3) return fixed + std::string(pathRoom, '.');
  return fixed + "..." + LastCharacters(state.path, pathRoom - 3) + size;
}

size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  for (char c : text) count += !IsContinuationByte(c);
  return count;
}
