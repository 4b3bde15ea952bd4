#pragma once

#include <windows.h>

#include <vector>

#include "platform/process.h"

// The game's processes on Windows: a job object holds the game's own process
// and every process it starts, and they start, however deep, unless one
// breaks away from it on purpose. Where the job cannot be had (a system
// before Windows 8 running the launcher in a job of its own), the game's own
// process alone counts.
class GameProcesses {
 public:
  GameProcesses();
  ~GameProcesses();
  GameProcesses(const GameProcesses&) = delete;
  GameProcesses& operator=(const GameProcesses&) = delete;

  // Takes the game's own process, started suspended and not resumed yet, so
  // that whatever it starts is in the job from its first instruction.
  void Take(HANDLE process, DWORD processId);

  // The processes of the game that still run, with their programs' names;
  // not the hosts of console windows, which end with what they serve.
  std::vector<RunningProgram> Running() const;
  // Whether none runs.
  bool AllEnded() const;
  // Ends every process of the game. Gives 0 or the error.
  int EndAll(UINT exitCode);

 private:
  HANDLE m_job = nullptr;
  bool m_inJob = false;  // the game's own process is in the job
  HANDLE m_process = nullptr;
  DWORD m_processId = 0;
};
