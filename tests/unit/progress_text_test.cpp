#include "app/progress_text.h"

#include <gtest/gtest.h>

#include "app/terminal_columns.h"

namespace {

TEST(ProgressText, NumbersAndSizesReadAsPeopleWriteThem) {
  const struct {
    std::uint64_t number;
    const char* grouped;
  } numbers[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {10000, "10,000"}, {1234567, "1,234,567"}};
  for (const auto& c : numbers) EXPECT_EQ(GroupedNumber(c.number), c.grouped);

  const struct {
    std::uint64_t bytes;
    const char* text;
  } sizes[] = {
      {0, "0 bytes"},          {1, "1 byte"},
      {1023, "1023 bytes"},    {1024, "1.0 KB"},
      {1536, "1.5 KB"},        {1024 * 1024 - 1, "1.0 MB"},  // not "1024.0 KB"
      {126353408, "120.5 MB"}, {4509715661ull, "4.2 GB"},
      {5ull << 40, "5.0 TB"},
  };
  for (const auto& c : sizes) EXPECT_EQ(ByteCount(c.bytes), c.text) << c.bytes;
}

ProgressState State(ProgressPass pass, size_t done, size_t total, std::uint64_t bytes, StepKind kind,
                    std::optional<std::uint64_t> size = std::nullopt) {
  ProgressState state;
  state.pass = pass;
  state.done = done;
  state.total = total;
  state.bytes = bytes;
  state.kind = kind;
  state.path = "/games/The Game/data/rock.dds";
  state.size = size;
  return state;
}

TEST(ProgressText, EachPassSaysWhatItDoesAndHowFarItIs) {
  const struct {
    ProgressState state;
    const char* heading;
    const char* counts;
    const char* step;
  } cases[] = {
      {State(ProgressPass::planning, 2000, 6000, 0, StepKind::move), "Getting ready to put the mod's files in place",
       "Looking at the script's 3,000 files", "Looking at /games/The Game/data/rock.dds"},
      {State(ProgressPass::planning, 1, 2, 0, StepKind::move), "Getting ready to put the mod's files in place",
       "Looking at the script's 1 file", "Looking at /games/The Game/data/rock.dds"},
      {State(ProgressPass::applying, 1234, 10000, 0, StepKind::move), "Putting the mod's files in place",
       "1,234 of 10,000 files in place", "Moving /games/The Game/data/rock.dds"},
      {State(ProgressPass::applying, 0, 1, 0, StepKind::copy, 4509715661ull), "Putting the mod's files in place",
       "0 of 1 file in place", "Copying /games/The Game/data/rock.dds (4.2 GB)"},
      {State(ProgressPass::applying, 7, 9, 126353408, StepKind::copy, 2048), "Putting the mod's files in place",
       "7 of 9 files in place, 120.5 MB moved or copied", "Copying /games/The Game/data/rock.dds (2.0 KB)"},
      {State(ProgressPass::undoing, 3, 20, 0, StepKind::removeCopy), "Putting the game's files back as they were",
       "3 of 20 files put back", "Removing /games/The Game/data/rock.dds"},
      {State(ProgressPass::undoing, 15, 20, 1536, StepKind::moveBack, 10), "Putting the game's files back as they were",
       "15 of 20 files put back, 1.5 KB moved back", "Moving back /games/The Game/data/rock.dds (10 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counts);
    EXPECT_EQ(ProgressHeading(c.state.pass), c.heading);
    EXPECT_EQ(ProgressCounts(c.state), c.counts);
    EXPECT_EQ(CurrentStep(c.state), c.step);
  }
}

// The line never reaches the terminal's last column, so no terminal wraps
// it. The counts' words give way first, then the start of the path, then the
// size; the file's own name, which tells files apart, goes last.
TEST(ProgressText, TheTerminalLineFitsItsWidth) {
  ProgressState state = State(ProgressPass::applying, 12, 40, 3145728, StepKind::copy, 2048);
  const std::string path = "/games/The Game/data/rock.dds", size = " (2.0 KB)";
  const std::string words = "vantor: 12 of 40 files in place, 3.0 MB moved or copied: ";
  const std::string fraction = "vantor: 12/40, 3.0 MB: ", fewest = "12/40: ";
  const struct {
    size_t columns;
    std::string line;
  } cases[] = {
      {200, words + path + size},
      {words.size() + path.size() + size.size() + 1, words + path + size},  // exactly fits
      {words.size() + path.size() + size.size(), fraction + path + size},
      {80, fraction + path + size},
      {fraction.size() + path.size() + size.size(), fewest + path + size},
      {fewest.size() + path.size() + size.size(), fewest + "...es/The Game/data/rock.dds" + size},
      {fewest.size() + 3 + 8 + size.size() + 1, fewest + "...rock.dds" + size},
      {fewest.size() + 3 + 8 + size.size(), fewest + "...me/data/rock.dds"},
      {fewest.size() + 3 + 8 + 1, fewest + "...rock.dds"},
      {fewest.size() + 6, fewest + "...ds"},
      {fewest.size() + 3, fewest + ".."},
      {fewest.size() + 1, fewest},
      {4, "12/"},
      {1, ""},
      {0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    const std::string line = ProgressLineText("vantor", state, c.columns);
    EXPECT_EQ(line, c.line);
    EXPECT_LT(ColumnCount(line), std::max<size_t>(c.columns, 1));
  }
}

// Planning counts looks, which mean nothing to a player: the short line
// gives how far it has come in hundredths.
TEST(ProgressText, ThePlanningLineSaysHowFarInHundredths) {
  const ProgressState state = State(ProgressPass::planning, 2000, 6000, 0, StepKind::move);
  const std::string path = "/games/The Game/data/rock.dds";
  EXPECT_EQ(ProgressLineText("vantor", state, 200), "vantor: Looking at the script's 3,000 files: " + path);
  EXPECT_EQ(ProgressLineText("vantor", state, 50), "vantor: 33%: " + path);
}

TEST(ProgressText, ShorteningAPathNeverSplitsACharacter) {
  ProgressState state = State(ProgressPass::undoing, 1, 2, 0, StepKind::moveBack);
  state.path = "/jeux/\xc3\xa9t\xc3\xa9/\xce\xa9\xce\xa9\xce\xa9.pak";  // /jeux/été/ΩΩΩ.pak
  const std::string fixed = "vantor: 1 of 2 files put back: ";
  EXPECT_EQ(ColumnCount(state.path), 17u);
  EXPECT_EQ(ProgressLineText("vantor", state, ColumnCount("1/2: ") + 11), "1/2: ...\xce\xa9\xce\xa9\xce\xa9.pak");
  EXPECT_EQ(ProgressLineText("vantor", state, ColumnCount(fixed) + 18), fixed + state.path);
}

}  // namespace
