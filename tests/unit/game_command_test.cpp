#include "launch/game_command.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

struct SplitCase {
  const char* options;
  Args arguments;
};

const SplitCase kSplitCases[] = {
    {"", {}},
    {"   ", {}},
    {"-win -quickstart", {"-win", "-quickstart"}},
    {"  -win\t\t-quickstart\n", {"-win", "-quickstart"}},
    {"-level 'Dark Forest'", {"-level", "Dark Forest"}},
    {"-level \"Dark Forest\"", {"-level", "Dark Forest"}},
    {"a\\ b", {"a b"}},
    {"'it'\\''s'", {"it's"}},
    {"\"it's\"", {"it's"}},
    {"'a\\b'", {"a\\b"}},
    {"\"a\\b\" \"q\\\"x\"", {"a\\b", "q\"x"}},
    {"C:\\cfg\\x.ini", {"C:cfgx.ini"}},
    {"\"\" ''", {"", ""}},
    {"pre\"mid dle\"post", {"premid dlepost"}},
    {"\"unterminated text", {"unterminated text"}},
    {"$HOME ~ *.ini `id` ;ls", {"$HOME", "~", "*.ini", "`id`", ";ls"}},
    {"--display=:0", {"--display=:0"}},
    {"trailing\\", {"trailing\\"}},
    // Where a shell would split otherwise, as the README says.
    {"-a\r-b\r\n-c", {"-a", "-b", "-c"}},
    {"-level\\\nTwo \"-x\\\ny\"", {"-level\nTwo", "-x\\\ny"}},
    {"-name 'Dark Forest -win", {"-name", "Dark Forest -win"}},
};

TEST(SplitGameOptions, FollowsShellQuotingWithoutExpanding) {
  for (const SplitCase& c : kSplitCases) EXPECT_EQ(SplitGameOptions(c.options), c.arguments) << c.options;
}

TEST(FormatCommandLine, QuotesOnlyPathsWithSpacesAndKeepsOptionsAsWritten) {
  EXPECT_EQ(FormatCommandLine("/g/game", std::nullopt), "/g/game");
  EXPECT_EQ(FormatCommandLine("/g/game", ""), "/g/game ");
  EXPECT_EQ(FormatCommandLine("/My Games/game", "-win  'a b'"), "\"/My Games/game\" -win  'a b'");
}

TEST(ComposeGameCommand, GivesTheArgumentsAndTheCommandLineOfTheSameOptions) {
  const ProcessCommand none = ComposeGameCommand("/My Games/game", std::nullopt);
  EXPECT_EQ(none.executable, "/My Games/game");
  EXPECT_TRUE(none.arguments.empty());
  EXPECT_EQ(none.commandLine, "\"/My Games/game\"");

  const ProcessCommand some = ComposeGameCommand("/g/game", "-level 'Dark Forest'");
  EXPECT_EQ(some.arguments, (Args{"-level", "Dark Forest"}));
  EXPECT_EQ(some.commandLine, "/g/game -level 'Dark Forest'");

  // -p with an empty value: no argument, and the line ends in one space.
  const ProcessCommand empty = ComposeGameCommand("/g/game", "");
  EXPECT_TRUE(empty.arguments.empty());
  EXPECT_EQ(empty.commandLine, "/g/game ");
}

}  // namespace
