#pragma once
// Helpers for tests that interrupt a running launcher: watching what it does
// to directories, and freezing it (and its game) at a moment so that the
// state it was caught in is known exactly when a signal is sent to it.
// Header-only, so that the end-to-end test target needs no new source file.

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

struct DirectoryEvent {
  std::string directory;
  std::string name;
  uint32_t mask = 0;
};

// What happens in the watched directories (by default: creations, removals
// and renames), in the order the kernel saw it.
class DirectoryWatch {
 public:
  DirectoryWatch() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~DirectoryWatch() {
    if (m_fd >= 0) close(m_fd);
  }
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  bool Usable() const { return m_fd >= 0; }

  void Watch(const std::string& directory, uint32_t mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) {
    int wd = inotify_add_watch(m_fd, directory.c_str(), mask);
    if (wd >= 0) m_directories[wd] = directory;
  }

  // Collects what has happened so far, waiting up to `timeoutMs` for a first event.
  void Collect(int timeoutMs = 0) {
    struct pollfd ready = {m_fd, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0) return;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t got; (got = read(m_fd, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + got;) {
        auto* event = reinterpret_cast<inotify_event*>(at);
        m_events.push_back({m_directories[event->wd], event->len ? event->name : "", event->mask});
        at += sizeof(inotify_event) + event->len;
      }
    }
  }

  // Collects until `done` holds for the events seen, or the time is up.
  bool WaitUntil(const std::function<bool(const std::vector<DirectoryEvent>&)>& done, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (Collect(); !done(m_events); Collect(10))
      if (std::chrono::steady_clock::now() > deadline) return false;
    return true;
  }

  const std::vector<DirectoryEvent>& Events() const { return m_events; }
  void Forget() {
    Collect();
    m_events.clear();
  }

 private:
  int m_fd;
  std::map<int, std::string> m_directories;
  std::vector<DirectoryEvent> m_events;
};

// The state letter of /proc/<pid>/stat ('R', 'S', 'T', 'Z', ...), or 0 when
// there is no such process.
inline char ProcessState(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

// The hexadecimal signal set of one /proc/<pid>/status line ("SigCgt", "SigPnd", ...).
inline unsigned long long StatusSignalSet(int pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stoull(line.substr(field.size() + 1), nullptr, 16);
  return 0;
}

inline bool InSignalSet(unsigned long long set, int signalNumber) { return (set >> (signalNumber - 1)) & 1; }

// True while the process has a handler of its own for the signal.
inline bool CatchesSignal(int pid, int signalNumber) {
  return InSignalSet(StatusSignalSet(pid, "SigCgt"), signalNumber);
}

// The process's children, oldest first.
inline std::vector<int> ChildProcesses(int pid) {
  std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<int> children;
  for (int child; list >> child;) children.push_back(child);
  return children;
}

// Waits until the process is in one of `states` (0 standing for "gone").
inline bool WaitForState(int pid, const std::string& states, int timeoutMs = 10000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (states.find(ProcessState(pid)) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

// Waits until the signal is pending for the process, or it has ended.
inline bool WaitForPendingSignal(int pid, int signalNumber, int timeoutMs = 5000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (ProcessState(pid) != 0 && ProcessState(pid) != 'Z' &&
         !InSignalSet(StatusSignalSet(pid, "ShdPnd") | StatusSignalSet(pid, "SigPnd"), signalNumber)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

// Stops the process and waits until it is stopped; false when it has ended
// (or was never there) instead.
inline bool Freeze(int pid) {
  if (kill(pid, SIGSTOP) != 0) return false;
  std::string stoppedOrEnded("TtZX");
  stoppedOrEnded += '\0';
  return WaitForState(pid, stoppedOrEnded) && (ProcessState(pid) == 'T' || ProcessState(pid) == 't');
}

inline void Thaw(int pid) { kill(pid, SIGCONT); }

inline void SleepMicroseconds(long long microseconds) {
  if (microseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

inline long long MicrosecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}
