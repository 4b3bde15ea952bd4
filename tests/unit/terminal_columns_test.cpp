#include "app/terminal_columns.h"

#include <gtest/gtest.h>

#include "app/progress_text.h"

namespace {

// Chinese, Japanese and Korean letters take two columns; a cut never leaves
// half of one, nor half of a character's bytes.
TEST(TerminalColumns, WideLettersTakeTwoColumnsAndAreNeverCutInHalf) {
  const struct {
    const char* text;
    size_t columns;
    size_t cut;
    const char* first;
    const char* last;
  } cases[] = {
      {"abc", 3, 2, "ab", "bc"},
      {"\xc3\xa9t\xc3\xa9", 3, 2, "\xc3\xa9t", "t\xc3\xa9"},               // été
      {"\xe4\xb8\xad\xe6\x96\x87", 4, 3, "\xe4\xb8\xad", "\xe6\x96\x87"},  // 中文
      {"a\xed\x95\x9c", 3, 2, "a", "\xed\x95\x9c"},                        // a한
      {"\xef\xbc\xa1x", 3, 1, "", "x"},                                    // full-width A, x
      {"\xe3\x81\x82\xe2\x82\xac", 3, 1, "", "\xe2\x82\xac"},              // あ€
      {"ab\xe4\xb8", 3, 3, "ab\xe4\xb8", "ab\xe4\xb8"},                    // cut short at the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ColumnCount(c.text), c.columns);
    EXPECT_EQ(FirstColumns(c.text, c.cut), c.first);
    EXPECT_EQ(LastColumns(c.text, c.cut), c.last);
  }
}

// A progress line in Chinese still fits the terminal it is written to.
TEST(TerminalColumns, AProgressLineOfWideLettersFitsTheTerminal) {
  ProgressState state;
  state.pass = ProgressPass::applying;
  state.done = 12;
  state.total = 40;
  state.kind = StepKind::copy;
  state.path =
      "/\xe6\xb8\xb8\xe6\x88\x8f/\xe6\x95\xb0\xe6\x8d\xae/\xe7\xba\xb9\xe7\x90\x86.dds";  // /游戏/数据/纹理.dds
  for (size_t columns : {80, 30, 20, 12, 9, 5}) {
    const std::string line = ProgressLineText("vantor", state, columns);
    EXPECT_LT(ColumnCount(line), columns) << line;
  }
}

}  // namespace
