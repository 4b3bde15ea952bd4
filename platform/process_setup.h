#pragma once

// What the launcher's and vantor-check's processes set up for themselves
// before the toolkit starts, for as long as the object lives. On Windows: the
// system shows no box of its own for a critical error or a file it cannot
// open (the launcher reports its failures itself; the game gets those boxes
// back), and COM is initialised, apartment-threaded, for reading shell
// shortcuts on the main thread. On Linux: the memory allocator frees many
// small blocks without a later pause. Only one may live at a time.
class ProcessSetUp {
 public:
  ProcessSetUp();
  ~ProcessSetUp();
  ProcessSetUp(const ProcessSetUp&) = delete;
  ProcessSetUp& operator=(const ProcessSetUp&) = delete;

 private:
  bool m_comInitialised = false;
};
