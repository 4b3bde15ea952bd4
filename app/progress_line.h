#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "app/progress_display.h"

// Progress as one line on a terminal, rewritten in place: it starts with a
// carriage return and ends without a line break, and is padded with spaces
// over whatever longer text it replaces. Hidden, it is overwritten with
// spaces and the cursor goes back to the start of the line, so that what is
// written next (the game's output, the launcher's messages) starts on a clean
// line. There is nothing to click: a stop is asked for with Ctrl-C.
class ProgressLine : public ProgressDisplay {
 public:
  // `columns` gives the terminal's width whenever the line is written, so
  // that it follows a resized terminal.
  ProgressLine(FILE* out, std::function<int()> columns, std::string appName);

  void Show(const ProgressState& state, Drawn drawn) override;
  bool StopAsked() const override { return false; }
  void Hide() override;

 private:
  void Write(const std::string& text);

  FILE* m_out;
  std::function<int()> m_columns;
  std::string m_appName;
  size_t m_shownLength = 0;  // characters on the line now
};
