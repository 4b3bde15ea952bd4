/*
 * Forks an Xvfb that reports its display number through a pipe, then points DISPLAY at it; the
 * destructor stops and reaps that server before putting the earlier DISPLAY back.
 */
#include "tests/e2e/own_display.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// The display number Xvfb writes to `fd` once it accepts connections, or ""
// when it has not within ten seconds.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  for (int waited = 0; waited < 10000;) {
    pollfd ready = {fd, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) {
      waited += 100;
      continue;
    }
    char c;
    // End of file, as when Xvfb is missing and the child exits, gives up at once.
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return "";
}

}  // namespace

OwnDisplay::OwnDisplay() {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  const pid_t server = fork();
  if (server == 0) {
    close(pipeEnds[0]);
    if (dup2(pipeEnds[1], 3) < 0) _exit(127);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held this end open, a dead child would bring no end of file, only the full
  // timeout.
  close(pipeEnds[1]);
  const std::string number = server > 0 ? ReadDisplayNumber(pipeEnds[0]) : "";
  close(pipeEnds[0]);
  if (number.empty()) {
    // After a failed fork this is -1, which kill would take as every process it may signal.
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
    return;
  }
  // Set only now, so the earlier returns leave Started() false.
  m_server = server;
  if (const char* previous = std::getenv("DISPLAY")) {
    m_previous = previous;
    m_hadPrevious = true;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
}

OwnDisplay::~OwnDisplay() {
  if (!Started()) return;
  kill(m_server, SIGTERM);
  waitpid(m_server, nullptr, 0);
  if (m_hadPrevious)
    setenv("DISPLAY", m_previous.c_str(), 1);
  else
    unsetenv("DISPLAY");
}
