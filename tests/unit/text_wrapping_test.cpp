#include "app/text_wrapping.h"

#include <gtest/gtest.h>

namespace {

// One pixel a character keeps the expected lines readable.
int CharacterCount(const wxString& text) { return static_cast<int>(text.length()); }

TEST(WrapToWidth, BreaksAtSpacesThenInsideWordsAndKeepsWhatFits) {
  const struct {
    const char* what;
    const char* text;
    int width;
    const char* wrapped;
  } cases[] = {
      {"a line that fits", "can't open file 'a.xml'", 30, "can't open file 'a.xml'"},
      {"at the last space that fits", "one two three four", 9, "one two\nthree\nfour"},
      {"a word longer than the line", "file 'aaaaaaaaaaaaaaaaaaaa' gone", 8, "file\n'aaaaaaa\naaaaaaaa\naaaaa'\ngone"},
      {"a name without any space", "abcdefghij", 4, "abcd\nefgh\nij"},
      {"line breaks and tabs kept", "  -h\tHelp\n  -f:<str>\tScript file\n", 17,
       "  -h\tHelp\n  -f:<str>\tScript\nfile\n"},
      {"indentation is not a break", "  -f:<str>\tScript", 12, "  -f:<str>\tS\ncript"},
      {"a width too small for anything", "abc", 0, "a\nb\nc"},
      {"nothing", "", 5, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WrapToWidth(c.text, c.width, CharacterCount), c.wrapped);
  }
}

}  // namespace
