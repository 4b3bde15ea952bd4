#include "script/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each pair compared both ways, against the order of the folded names: the
// comparison looks at eight bytes at a time, so the rows put differences
// before, at and after the eighth byte, in letter case only and in the byte.
TEST(AsciiCase, OrdersAndMatchesNamesAsTheirFoldedFormsDo) {
  const struct {
    std::string left, right;
  } kPairs[] = {
      {"", ""},
      {"a", "A"},
      {"Textures", "TEXTURES"},
      {"Textures_Pack_A.big", "textures_pack_a.BIG"},
      {"Textures_Pack_A.big", "Textures_Pack_B.big"},
      {"Textures_Pack_A.big", "Textures_Pack_Ab.big"},
      {"tex_00007.dds", "tex_00017.dds"},
      {"TEX_0000", "tex_00000"},
      {"abcdefgh", "abcdefgH"},
      {"abcdefgHi", "abcdefghI"},
      {"[", "a"},  // '[' lies between 'Z' and 'a': folding decides the order
      {"_", "A"},
      {"\xc3\x84pfel", "\xc3\xa4pfel"},  // non-ASCII letters keep their case
      {std::string("a\0b", 3), std::string("A\0B", 3)},
  };
  for (const auto& pair : kPairs) {
    for (const auto& [left, right] : {std::pair{pair.left, pair.right}, std::pair{pair.right, pair.left}}) {
      const std::string foldedLeft = FoldedAscii(left), foldedRight = FoldedAscii(right);
      EXPECT_EQ(LessIgnoringAsciiCase(left, right), foldedLeft < foldedRight) << left << " < " << right;
      EXPECT_EQ(EqualIgnoringAsciiCase(left, right), foldedLeft == foldedRight) << left << " == " << right;
      const int order = foldedLeft.compare(foldedRight);
      EXPECT_EQ(CompareIgnoringAsciiCase(left, right), order < 0 ? -1 : order > 0 ? 1 : 0) << left << " <=> " << right;
    }
  }
}

}  // namespace
