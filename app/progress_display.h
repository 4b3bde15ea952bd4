#pragma once

#include "app/progress_text.h"

// How soon what a display was given must be on screen.
enum class Drawn {
  soon,  // with the next look, a few tens of milliseconds away
  now,   // before Show returns: the step that follows may keep the launcher busy for long
};

// Where a long pass shows how far it has come: a window, or a line on the
// terminal. The session watch decides when to show it and what.
class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;

  // Shows `state` (bringing the display up if it is not), and takes what the
  // player did meanwhile (a click on Cancel).
  virtual void Show(const ProgressState& state, Drawn drawn) = 0;

  // True once the player asked that applying stop.
  virtual bool StopAsked() const = 0;

  // Takes the display off the screen, leaving nothing of it behind; a later
  // Show brings it back.
  virtual void Hide() = 0;
};
