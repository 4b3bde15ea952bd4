#include <gtest/gtest.h>

#include "app/command_line.h"
#include "platform/process_arguments.h"

// The "--" that ends the launcher's options is the first one that is not
// an option's value.
TEST(PlayerCommand, TheOptionsEndAtTheFirstSeparatorThatIsNoValue) {
  const struct {
    std::vector<std::string> arguments;
    size_t end;
  } cases[] = {
      {{"vantor"}, 1},
      {{"vantor", "-f", "a.xml"}, 3},
      {{"vantor", "--", "game"}, 1},
      {{"vantor", "-f", "a.xml", "--", "game", "--"}, 3},
      {{"vantor", "-p", "--", "-m", "x"}, 5},
      {{"vantor", "-f", "--", "--", "game"}, 3},
      {{"vantor", "-f=--", "--", "game"}, 2},
      {{"vantor", "-h", "--"}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(LauncherOptionsEnd(c.arguments), c.end) << c.arguments.size();
}

// On Windows the command after "--" is the rest of the launcher's own
// command line, found from where each argument ends.
TEST(PlayerCommand, SplittingTellsWhereEachArgumentEnds) {
  const std::string line = "vantor.exe  -f \"my mod.xml\" -- \"C:\\Games\\x.exe\" -opt";
  std::vector<size_t> ends;
  const std::vector<std::string> arguments = SplitCommandLine(line, &ends);
  ASSERT_EQ(arguments.size(), 6u);
  ASSERT_EQ(ends.size(), 6u);
  EXPECT_EQ(line.substr(0, ends[0]), "vantor.exe");
  EXPECT_EQ(line.substr(ends[1] - 2, 2), "-f");
  EXPECT_EQ(line.substr(ends[2] - 12, 12), "\"my mod.xml\"");
  EXPECT_EQ(line.substr(ends[3]), " \"C:\\Games\\x.exe\" -opt");
  EXPECT_EQ(ends[5], line.size());
}
