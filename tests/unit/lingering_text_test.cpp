#include "app/lingering_text.h"

#include <gtest/gtest.h>

#include "app/progress_text.h"
#include "app/terminal_columns.h"

namespace {

std::vector<RunningProgram> Programs(size_t count) {
  std::vector<RunningProgram> programs;
  for (size_t i = 0; i < count; ++i) programs.push_back({4242 + static_cast<long long>(i), "crash_handler"});
  return programs;
}

}  // namespace

// The window lists a few programs and counts the rest.
TEST(LingeringText, TheWindowListsAFewAndCountsTheRest) {
  EXPECT_EQ(LingeringList(Programs(1)), std::vector<std::string>{"crash_handler (process 4242)"});
  const std::vector<std::string> many = LingeringList(Programs(7));
  ASSERT_EQ(many.size(), 6u);
  EXPECT_EQ(many[4], "crash_handler (process 4246)");
  EXPECT_EQ(many[5], "and 2 more");
}

// On a terminal the names stay while the words give way; nothing is ever
// wider than the terminal.
TEST(LingeringText, TheLineKeepsTheNamesAndFitsTheTerminal) {
  const struct {
    size_t programs;
    size_t columns;
    const char* line;
  } cases[] = {
      {1, 200,
       "vantor: the game left 1 program running (crash_handler 4242): its files go back when they end, or now "
       "with Ctrl-C"},
      {1, 100, "vantor: waiting for crash_handler 4242, left running by the game; Ctrl-C puts its files back now"},
      {1, 80, "vantor: waiting for crash_handler 4242; Ctrl-C puts the files back now"},
      {2, 100, "vantor: waiting for crash_handler 4242, crash_handler 4243; Ctrl-C puts the files back now"},
      {9, 80, "vantor: waiting for crash_handler 4242, ...; Ctrl-C puts the files back now"},
      {3, 50, "vantor: the game left 3 programs running"},
      {3, 40, "vantor: the game left 3 programs runnin"},
      {1, 20, "vantor: the game le"},
  };
  for (const auto& c : cases) {
    const std::string line = LingeringLineText("vantor", Programs(c.programs), c.columns);
    EXPECT_EQ(line, c.line) << c.columns;
    EXPECT_LT(ColumnCount(line), c.columns);
  }
}
