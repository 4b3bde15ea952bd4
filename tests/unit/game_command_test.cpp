#include <gtest/gtest.h>

#include "launch/game_command.h"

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
  EXPECT_EQ(FormatCommandLine("/g/game", false, ""), "/g/game");
  EXPECT_EQ(FormatCommandLine("/g/game", true, ""), "/g/game ");
  EXPECT_EQ(FormatCommandLine("/My Games/game", true, "-win  'a b'"), "\"/My Games/game\" -win  'a b'");
}

}  // namespace
