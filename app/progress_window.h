#pragma once

#include "app/progress_display.h"

class ProgressFrame;

// Progress in a small window titled with the application's display name:
// what the pass does, a bar, how many files are done, the file under way, and
// Cancel, which asks that applying stop after the current file (during the
// undo it is disabled: the undo is never stopped). The launcher runs no event
// loop, so the window takes its events (paint, the click) whenever it is
// shown something; between two calls it stays as it was drawn.
class ProgressWindow : public ProgressDisplay {
 public:
  ProgressWindow() = default;
  ~ProgressWindow() override;
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  void Show(const ProgressState& state, Drawn drawn) override;
  bool StopAsked() const override { return m_stopAsked; }
  void Hide() override;

 private:
  ProgressFrame* m_frame = nullptr;  // while shown; the toolkit deletes it once destroyed
  bool m_stopAsked = false;
};
