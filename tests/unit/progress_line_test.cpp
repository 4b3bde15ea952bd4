#include "app/progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// What the line wrote, read back from a temporary file.
class WrittenText {
 public:
  WrittenText() : m_file(std::tmpfile()) {}
  ~WrittenText() { std::fclose(m_file); }
  FILE* File() const { return m_file; }
  std::string Text() const {
    std::rewind(m_file);
    std::string text;
    for (int c; (c = std::fgetc(m_file)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  FILE* m_file;
};

ProgressState Copying(size_t done, const std::string& path) {
  ProgressState state;
  state.done = done;
  state.total = 10;
  state.kind = StepKind::copy;
  state.path = path;
  return state;
}

// Each text replaces the one before on the same line; a shorter one covers
// the rest of the longer one with spaces; hiding blanks the line and leaves
// the cursor at its start, so that the next output starts on a clean line.
TEST(ProgressLine, RewritesOneLineAndLeavesItBlank) {
  WrittenText out;
  int columns = 200;
  ProgressLine line(
      out.File(), [&columns] { return columns; }, "vantor");
  const std::string first = "vantor: 1 of 10 files in place: /g/a/long-name.pak";
  const std::string second = "vantor: 2 of 10 files in place: /g/b.pak";
  line.Show(Copying(1, "/g/a/long-name.pak"), Drawn::now);
  line.Show(Copying(2, "/g/b.pak"), Drawn::soon);
  columns = 20;  // the terminal was made narrower
  line.Show(Copying(3, "/g/c.pak"), Drawn::soon);
  line.Hide();
  line.Hide();  // nothing shown: nothing written
  const std::string third = "3/10: /g/c.pak";
  EXPECT_EQ(out.Text(), "\r" + first + "\r" + second + std::string(first.size() - second.size(), ' ') + "\r" + third +
                            std::string(second.size() - third.size(), ' ') + "\r" + std::string(third.size(), ' ') +
                            "\r");
  EXPECT_FALSE(line.StopAsked());
}

TEST(ProgressLine, ShownAgainAfterHidingStartsAfresh) {
  WrittenText out;
  ProgressLine line(
      out.File(), [] { return 80; }, "vantor");
  line.Show(Copying(1, "/g/a"), Drawn::now);
  line.Hide();
  const std::string shownOnce = out.Text();
  line.Show(Copying(1, "/g/a"), Drawn::now);
  EXPECT_EQ(out.Text(), shownOnce + "\rvantor: 1 of 10 files in place: /g/a");
}

}  // namespace
