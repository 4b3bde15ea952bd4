#pragma once

#include <map>
#include <string>
#include <vector>

// What a terminal shows once `output` has been written to it: a carriage
// return goes back to the start of the line, text overwrites what is there,
// and spaces at the end of a line do not show.
std::string Screen(const std::string& output);

// A run of the launcher without a display, with standard error on a
// terminal 80 columns wide.
struct TerminalLaunch {
  std::string cwd;
  std::map<std::string, std::string> env;
  std::vector<std::string> args;
  // Once the terminal has shown this, the launcher gets SIGINT, as from
  // Ctrl-C (empty: never).
  std::string interruptOn;
};

// Runs it; gives everything written to the terminal. Expects exit status 0.
std::string RunOnTerminal(const TerminalLaunch& launch);
