#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "staging/staging_watch.h"

// What the progress displays say, in the same words in the window and on the
// terminal.

// Planning looks at every file of the script before anything is applied.
enum class ProgressPass { planning, applying, undoing };

// How far a pass has come, as a display shows it.
struct ProgressState {
  ProgressPass pass = ProgressPass::applying;
  size_t done = 0;  // steps of the pass complete; while planning, looks (two for each file)
  size_t total = 0;
  // Bytes the complete steps of the pass moved or copied, from its first.
  std::uint64_t bytes = 0;
  StepKind kind = StepKind::move;     // the step under way
  std::string path;                   // the file it puts in place or takes away
  std::optional<std::uint64_t> size;  // that file's size, where known and data moves
};

// 1234567 as "1,234,567".
std::string GroupedNumber(std::uint64_t number);

// A size as people read it: "512 bytes", "4.0 KB", "120.5 MB", "4.2 GB"
// (units of 1024).
std::string ByteCount(std::uint64_t bytes);

// What the pass does: "Getting ready to put the mod's files in place",
// "Putting the mod's files in place", ...
std::string ProgressHeading(ProgressPass pass);

// "1,234 of 10,000 files in place, 120.5 MB moved or copied"; while
// planning, "Looking at the script's 10,000 files".
std::string ProgressCounts(const ProgressState& state);

// The step under way: "Copying /games/x/data/rock.dds (4.2 MB)", or, while
// planning, "Looking at /games/x/data/rock.dds".
std::string CurrentStep(const ProgressState& state);

// The counts and the file on one line of at most `columns` - 1 columns
// (the last column stays free, so that no terminal wraps the line):
// "vantor: <counts>: <path> (<size>)", the path shortened from its start
// ("...a/rock.dds"), then the size left out and, on a very narrow terminal,
// the line cut.
std::string ProgressLineText(const std::string& appName, const ProgressState& state, size_t columns);
