#pragma once

#include <sys/types.h>

#include <string>

// An X server of the test's own, for tests that look for windows by name or
// click them: on the display the other tests share, running at the same
// time, another launcher's window could be found or take the click. While
// it lives, DISPLAY in this process (and so in every program it starts)
// names it.
class OwnDisplay {
 public:
  OwnDisplay();
  ~OwnDisplay();
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;

  // False when no server could be started (Xvfb missing): DISPLAY is as it was.
  bool Started() const { return m_server > 0; }

 private:
  pid_t m_server = -1;
  std::string m_previous;
  bool m_hadPrevious = false;
};
