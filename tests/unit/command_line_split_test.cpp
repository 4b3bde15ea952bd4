#include <gtest/gtest.h>

#include "platform/process_arguments.h"

namespace {

using Args = std::vector<std::string>;

struct SplitCase {
  const char* line;
  Args arguments;
};

const SplitCase kSplitCases[] = {
    {"", {}},
    {" \t ", {}},
    {"vantor.exe", {"vantor.exe"}},
    {"vantor.exe  -m\tedit \t-p -win", {"vantor.exe", "-m", "edit", "-p", "-win"}},
    {"\"C:\\Program Files\\vantor.exe\" -f x.xml", {"C:\\Program Files\\vantor.exe", "-f", "x.xml"}},
    {"vantor.exe -p \"-win -quickstart\"", {"vantor.exe", "-p", "-win -quickstart"}},
    {"vantor.exe -p \"\" -m \"\"", {"vantor.exe", "-p", "", "-m", ""}},
    {"vantor.exe \"\"\"\"", {"vantor.exe", ""}},
    {"vantor.exe -f=\"\"", {"vantor.exe", "-f="}},
    {"vantor.exe pre\"mid dle\"post", {"vantor.exe", "premid dlepost"}},
    {"vantor.exe \"tab\there\"", {"vantor.exe", "tab\there"}},
    {"vantor.exe \"unterminated text  ", {"vantor.exe", "unterminated text  "}},
    // No backslash rule: a backslash never escapes a quote, nor itself.
    {"vantor.exe -f \"C:\\Mods\\\" -m edit", {"vantor.exe", "-f", "C:\\Mods\\", "-m", "edit"}},
    {"vantor.exe a\\\\\"b c\"", {"vantor.exe", "a\\\\b c"}},
    {"vantor.exe \"\xc3\xa9t\xc3\xa9\" \xe2\x82\xac", {"vantor.exe", "\xc3\xa9t\xc3\xa9", "\xe2\x82\xac"}},
    // Inside quotes two double quotes are one literal double quote; outside,
    // an even run of them is empty quoted parts.
    {"vantor.exe -p \"-level \"\"Dark Forest\"\"\"", {"vantor.exe", "-p", "-level \"Dark Forest\""}},
    {"vantor.exe \"a\"\"b\" \"a\"\"\"\"b\"", {"vantor.exe", "a\"b", "a\"\"b"}},
    {"vantor.exe \"\"\"quoted\"\" start\" next", {"vantor.exe", "\"quoted\" start", "next"}},
    {"vantor.exe \"say \"\"hi\"\"\" \"\"\"", {"vantor.exe", "say \"hi\"", "\""}},
    {"vantor.exe a\"\"b \"\"\"\"\"\"", {"vantor.exe", "ab", ""}},
    {"vantor.exe -p=\"\"\"\"\"x y\"", {"vantor.exe", "-p=\"\"x y"}},
    // Line breaks are not separators.
    {"vantor.exe a\nb", {"vantor.exe", "a\nb"}},
};

TEST(SplitCommandLine, SpacesAndTabsSeparateAndQuotesToggle) {
  for (const SplitCase& c : kSplitCases) EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line;
}

}  // namespace
