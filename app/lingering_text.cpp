#include "app/lingering_text.h"

#include "app/progress_text.h"

namespace {

// More would make the window tall; the rest are counted.
const size_t kMostListed = 5;

std::string Programs(size_t count) { return count == 1 ? "1 program" : GroupedNumber(count) + " programs"; }

// "a 4242, b 4250" for as many as fit in `room` characters, "..." for the
// rest; "" when not even the first fits.
std::string NamesWithin(const std::vector<RunningProgram>& programs, size_t room) {
  std::string names;
  for (size_t i = 0; i < programs.size(); ++i) {
    const std::string next = (i ? ", " : "") + programs[i].name + " " + std::to_string(programs[i].id);
    const bool last = i + 1 == programs.size();
    if (CharacterCount(names + next) + (last ? 0 : 5) > room) return names.empty() ? "" : names + ", ...";
    names += next;
  }
  return names;
}

}  // namespace

std::string LingeringHeading() { return "The game's program has ended, but programs it started are still running"; }

std::vector<std::string> LingeringList(const std::vector<RunningProgram>& programs) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < programs.size() && i < kMostListed; ++i)
    lines.push_back(programs[i].name + " (process " + std::to_string(programs[i].id) + ")");
  if (programs.size() > kMostListed) lines.push_back("and " + GroupedNumber(programs.size() - kMostListed) + " more");
  return lines;
}

std::string LingeringExplanation() {
  return "Vantor puts the game's files back once these have ended. Put back now, they go on running without "
         "the mod's files.";
}

std::string PutBackNowLabel() { return "Put the files back now"; }

std::string LingeringLineText(const std::string& appName, const std::vector<RunningProgram>& programs, size_t columns) {
  const size_t room = columns > 0 ? columns - 1 : 0;
  const std::string left = appName + ": the game left " + Programs(programs.size()) + " running";
  const std::string waiting = appName + ": waiting for ";
  // The programs' names tell the player most; the words give way first.
  const std::pair<std::string, std::string> forms[] = {
      {left + " (", "): its files go back when they end, or now with Ctrl-C"},
      {waiting, ", left running by the game; Ctrl-C puts its files back now"},
      {waiting, "; Ctrl-C puts the files back now"},
  };
  for (const auto& [before, after] : forms) {
    const size_t fixed = CharacterCount(before + after);
    if (fixed + 8 > room) continue;
    const std::string names = NamesWithin(programs, room - fixed);
    if (!names.empty()) return before + names + after;
  }
  const std::string withoutNames = left + "; Ctrl-C puts its files back now";
  if (CharacterCount(withoutNames) <= room) return withoutNames;
  return left.substr(0, room);
}
