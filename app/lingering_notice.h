#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/process.h"

// Where the programs the game left running are shown: a window, or a line
// on the terminal.
class LingeringDisplay {
 public:
  virtual ~LingeringDisplay() = default;
  // Shows `programs` (bringing the display up if it is not), and takes what
  // the player did meanwhile.
  virtual void Show(const std::vector<RunningProgram>& programs) = 0;
  // True once the player asked to have the files put back now.
  virtual bool PutBackAsked() const = 0;
  // Takes the display off the screen, leaving nothing of it behind.
  virtual void Hide() = 0;
};

// Tells the player of the programs the game left running, once they have
// outlived it by the delay, so that the helpers that end with the game
// never show anything. With a display, a window whose button puts the files
// back at once; without one, a line on standard error when that is a
// terminal (Ctrl-C puts them back), and nothing when it is not.
class LingeringNotice : public LingeringWatch {
 public:
  // The launcher's own; the delay is the progress displays' (a second, or
  // VANTOR_PROGRESS_DELAY_MS).
  explicit LingeringNotice(bool console);
  // `display` may be null: then nothing shows.
  LingeringNotice(std::unique_ptr<LingeringDisplay> display, std::chrono::milliseconds delay);
  ~LingeringNotice() override;

  bool PutBackNow(const std::vector<RunningProgram>& programs) override;
  void WaitOver() override;

 private:
  std::unique_ptr<LingeringDisplay> m_display;
  std::chrono::milliseconds m_delay;
  std::optional<std::chrono::steady_clock::time_point> m_since;  // first told of programs
  bool m_shown = false;
};
