#pragma once

#include "app/lingering_notice.h"

class LingeringFrame;

// The programs the game left running, in a small window titled with the
// application's display name: what happened, the programs, and one button
// that puts the files back now. Like the progress window it takes its events
// whenever it is shown something.
class LingeringWindow : public LingeringDisplay {
 public:
  LingeringWindow() = default;
  ~LingeringWindow() override;
  LingeringWindow(const LingeringWindow&) = delete;
  LingeringWindow& operator=(const LingeringWindow&) = delete;

  void Show(const std::vector<RunningProgram>& programs) override;
  bool PutBackAsked() const override { return m_putBackAsked; }
  void Hide() override;

 private:
  LingeringFrame* m_frame = nullptr;  // while shown; the toolkit deletes it once destroyed
  bool m_putBackAsked = false;
};
