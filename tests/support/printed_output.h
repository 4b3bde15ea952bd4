#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/support/temp_dir.h"

// Sends everything written to the process's stdout and stderr into a file
// while it lives, so that a test can tell whether anything was printed.
class PrintedOutput {
 public:
  explicit PrintedOutput(const std::string& capturePath) : m_path(capturePath) {
    std::fflush(nullptr);
    int capture = open(capturePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    m_savedOut = dup(STDOUT_FILENO);
    m_savedErr = dup(STDERR_FILENO);
    dup2(capture, STDOUT_FILENO);
    dup2(capture, STDERR_FILENO);
    close(capture);
  }
  ~PrintedOutput() { Restore(); }

  // Ends the capture and gives what was printed.
  std::string Text() {
    Restore();
    return ReadFile(m_path);
  }

 private:
  void Restore() {
    if (m_savedOut < 0) return;
    std::fflush(nullptr);
    dup2(m_savedOut, STDOUT_FILENO);
    dup2(m_savedErr, STDERR_FILENO);
    close(m_savedOut);
    close(m_savedErr);
    m_savedOut = m_savedErr = -1;
  }

  std::string m_path;
  int m_savedOut = -1;
  int m_savedErr = -1;
};
