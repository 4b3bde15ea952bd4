#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "app/progress_display.h"
#include "app/terminal_line.h"

// Progress as one line on a terminal (a TerminalLine), rewritten in place
// and left blank when hidden. There is nothing to click: a stop is asked for
// with Ctrl-C.
class ProgressLine : public ProgressDisplay {
 public:
  // `columns` gives the terminal's width whenever the line is written, so
  // that it follows a resized terminal.
  ProgressLine(FILE* out, std::function<int()> columns, std::string appName);

  void Show(const ProgressState& state, Drawn drawn) override;
  bool StopAsked() const override { return false; }
  void Hide() override;

 private:
  TerminalLine m_line;
  std::function<int()> m_columns;
  std::string m_appName;
};
