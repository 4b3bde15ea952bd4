#include "tests/e2e/terminal_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "tests/e2e/launcher_run.h"

std::string Screen(const std::string& output) {
  std::vector<std::string> lines{""};
  size_t column = 0;
  for (char c : output) {
    if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      lines.emplace_back();
      column = 0;
    } else {
      std::string& line = lines.back();
      if (column < line.size())
        line[column] = c;
      else
        line += c;
      ++column;
    }
  }
  std::string screen;
  for (std::string& line : lines) {
    line.erase(line.find_last_not_of(' ') + 1);
    screen += line + "\n";
  }
  // What follows the last line break is a line only when something shows on it.
  while (screen.size() >= 2 && screen.compare(screen.size() - 2, 2, "\n\n") == 0) screen.pop_back();
  return screen == "\n" ? "" : screen;
}

namespace {

[[noreturn]] void ExecOnTerminal(const TerminalLaunch& launch, const std::string& side) {
  winsize size = {};
  size.ws_row = 24;
  size.ws_col = 80;
  setsid();
  const int err = open(side.c_str(), O_RDWR);
  const int null = open("/dev/null", O_RDWR);
  if (err < 0 || null < 0 || ioctl(err, TIOCSWINSZ, &size) != 0 || dup2(null, 0) < 0 || dup2(null, 1) < 0 ||
      dup2(err, 2) < 0 || chdir(launch.cwd.c_str()) != 0)
    _exit(124);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  SpeakEnglishUnlessTold();
  for (const auto& [name, value] : launch.env) setenv(name.c_str(), value.c_str(), 1);
  const std::string program = LauncherPath();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : launch.args) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

std::string RunOnTerminal(const TerminalLaunch& launch) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return "";
  }
  const std::string side = ptsname(terminal);
  const pid_t pid = fork();
  if (pid == 0) ExecOnTerminal(launch, side);
  // Held open here too, so that the terminal never counts as hung up before
  // the launcher has opened its side.
  const int held = open(side.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  std::string output;
  int status = 0;
  bool interrupted = launch.interruptOn.empty();
  for (bool ended = false;;) {
    pollfd ready = {terminal, POLLIN, 0};
    if (poll(&ready, 1, ended ? 0 : 20) > 0) {
      char buffer[4096];
      const ssize_t got = read(terminal, buffer, sizeof buffer);
      if (got > 0) {
        output.append(buffer, got);
        if (!interrupted && output.find(launch.interruptOn) != std::string::npos) {
          interrupted = true;
          kill(pid, SIGINT);
        }
        continue;
      }
      if (!ended) waitpid(pid, &status, 0);
      break;
    }
    // Once it has ended, what it wrote is all there: read to the end.
    if (ended) break;
    ended = waitpid(pid, &status, WNOHANG) == pid;
  }
  close(held);
  close(terminal);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return output;
}
