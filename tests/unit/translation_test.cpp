#include "report/translation.h"

#include <gtest/gtest.h>

namespace {

// A translation may put the values in its own order; whatever it holds
// beyond them never breaks the text.
TEST(FilledIn, PutsEachValueWhereTheTextAsksForIt) {
  const struct {
    const char* text;
    std::vector<std::string> values;
    const char* filled;
  } cases[] = {
      {"Failed to copy the file '%s' to '%s'%s",
       {"a", "b", " (error 2: x)"},
       "Failed to copy the file 'a' to 'b' (error 2: x)"},
      {"'%2$s' kopiert nach '%1$s'", {"b", "a"}, "'a' kopiert nach 'b'"},
      {"%1$s and %1$s", {"x"}, "x and x"},
      {"100%% of %s", {"3"}, "100% of 3"},
      {"a value with a placeholder: %s", {"%s%1$s%%"}, "a value with a placeholder: %s%1$s%%"},
      {"more placeholders %s %s than values", {"one"}, "more placeholders one  than values"},
      {"%3$s names a value that is not there", {"one"}, " names a value that is not there"},
      {"a lone % and %d and %9999$s stay", {}, "a lone % and %d and %9999$s stay"},
      {"ends with %", {}, "ends with %"},
  };
  for (const auto& c : cases) EXPECT_EQ(FilledIn(c.text, c.values), c.filled) << c.text;
}

// With no catalog loaded, every text is its English self.
TEST(Translated, WithoutACatalogTheEnglishStands) {
  EXPECT_EQ(Translated("Cancel"), "Cancel");
  EXPECT_EQ(Translated("Mode \"%s\" passed to program was not defined in script \"%s\".", {"edit", "m.xml"}),
            "Mode \"edit\" passed to program was not defined in script \"m.xml\".");
  EXPECT_EQ(TranslatedPlural("%s byte", "%s bytes", 1, {"1"}), "1 byte");
  EXPECT_EQ(TranslatedPlural("%s byte", "%s bytes", 2, {"2"}), "2 bytes");
}

}  // namespace
