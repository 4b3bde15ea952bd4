/*
 * Words the notice of programs still running, for the window as separate pieces and for the
 * terminal as one line. LingeringLineText tries its wordings from the fullest to the briefest and
 * lets NamesWithin fill the remaining room with names. When no name fits in any of them, it falls
 * back to wordings with the count alone, the last of them cut to fit.
 */
#include "app/lingering_text.h"

#include "app/progress_text.h"
#include "app/terminal_columns.h"
#include "report/translation.h"

namespace {

// More would make the window tall; the rest are counted.
const size_t kMostListed = 5;

// Where the names go in a line's words, found once the words are filled in.
const char kNamesMark[] = "\x01";

// "a 4242, b 4250" for as many as fit in `room` characters, "..." for the
// rest; "" when not even the first fits.
std::string NamesWithin(const std::vector<RunningProgram>& programs, size_t room) {
  std::string names;
  for (size_t i = 0; i < programs.size(); ++i) {
    const std::string next = (i ? ", " : "") + programs[i].name + " " + std::to_string(programs[i].id);
    const bool last = i + 1 == programs.size();
    // Five columns are kept for ", ..." unless this is the last program, so a shortened list still
    // fits. With "a 4242, b 4250" (14 columns) and room for 12, "a 4242" passes as 6 + 5 = 11, the
    // second program fails as 14, and "a 4242, ..." is returned.
    if (ColumnCount(names + next) + (last ? 0 : 5) > room) return names.empty() ? "" : names + ", ...";
    names += next;
  }
  return names;
}

}  // namespace

std::string LingeringHeading() {
  return Translated("The game's program has ended, but programs it started are still running");
}

std::vector<std::string> LingeringList(const std::vector<RunningProgram>& programs) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < programs.size() && i < kMostListed; ++i)
    lines.push_back(Translated("%s (process %s)", {programs[i].name, std::to_string(programs[i].id)}));
  // Seven programs give five lines and then "and 2 more".
  if (programs.size() > kMostListed)
    lines.push_back(Translated("and %s more", {GroupedNumber(programs.size() - kMostListed)}));
  return lines;
}

std::string LingeringExplanation() {
  return Translated(
      "Vantor puts the game's files back once these have ended. Put back now, they go on running without the mod's "
      "files.");
}

std::string PutBackNowLabel() { return Translated("Put the files back now"); }

std::string LingeringLineText(const std::string& appName, const std::vector<RunningProgram>& programs, size_t columns) {
  // The last column stays free. Zero is handled apart because the unsigned subtraction would wrap
  // round to a huge room.
  const size_t room = columns > 0 ? columns - 1 : 0;
  const size_t count = programs.size();
  const std::string counted = GroupedNumber(count);
  // The programs' names tell the player most; the words give way first.
  const std::string forms[] = {
      TranslatedPlural("%s: the game left %s program running (%s): its files go back when they end, or now with "
                       "Ctrl-C",
                       "%s: the game left %s programs running (%s): its files go back when they end, or now with "
                       "Ctrl-C",
                       count, {appName, counted, kNamesMark}),
      Translated("%s: waiting for %s, left running by the game; Ctrl-C puts its files back now", {appName, kNamesMark}),
      Translated("%s: waiting for %s; Ctrl-C puts the files back now", {appName, kNamesMark}),
  };
  for (const std::string& form : forms) {
    const size_t mark = form.find(kNamesMark);
    // A wording translated without the place for the names is passed over.
    if (mark == std::string::npos) continue;
    const std::string before = form.substr(0, mark), after = form.substr(mark + 1);
    const size_t fixed = ColumnCount(before + after);
    // A wording that leaves fewer than 8 columns for names gives way to the next; the test also
    // keeps room - fixed below from wrapping round.
    if (fixed + 8 > room) continue;
    const std::string names = NamesWithin(programs, room - fixed);
    if (!names.empty()) return before + names + after;
  }
  const std::string withoutNames = TranslatedPlural(
      "%s: the game left %s program running; Ctrl-C puts its files back now",
      "%s: the game left %s programs running; Ctrl-C puts its files back now", count, {appName, counted});
  if (ColumnCount(withoutNames) <= room) return withoutNames;
  const std::string left = TranslatedPlural("%s: the game left %s program running",
                                            "%s: the game left %s programs running", count, {appName, counted});
  return FirstColumns(left, room);
}
