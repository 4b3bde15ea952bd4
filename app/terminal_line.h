#pragma once

#include <cstdio>
#include <string>

// One line on a terminal, rewritten in place: each text starts with a
// carriage return and ends without a line break, padded with spaces over
// whatever longer text it replaces. Cleared, it is overwritten with spaces
// and the cursor goes back to the start of the line, so that what is written
// next (the game's output, the launcher's messages) starts on a clean line.
class TerminalLine {
 public:
  explicit TerminalLine(FILE* out) : m_out(out) {}

  // `text` must fit the terminal's width: it is written as it is, unless it
  // is already there.
  void Show(const std::string& text);
  void Clear();

 private:
  void Write(const std::string& text);

  FILE* m_out;
  std::string m_shown;
  size_t m_shownLength = 0;  // characters on the line now
};
