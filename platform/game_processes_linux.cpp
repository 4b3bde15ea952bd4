#include "platform/game_processes_linux.h"

#include <dirent.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/file_descriptor_linux.h"

namespace {

struct ProcessEntry {
  pid_t parent = 0;
  bool ended = false;  // a zombie: it has ended and waits to be reaped
};

// What /proc/<pid>/stat says of a process. Its second field, the name in
// parentheses, may hold spaces and parentheses itself: the fields after it
// are found from its last ")".
bool ReadProcessEntry(pid_t pid, ProcessEntry& entry) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(file, text)) return false;
  const size_t nameEnd = text.rfind(')');
  if (nameEnd == std::string::npos) return false;
  std::istringstream fields(text.substr(nameEnd + 1));
  char state = 0;
  long parent = 0;
  if (!(fields >> state >> parent)) return false;
  entry.parent = static_cast<pid_t>(parent);
  entry.ended = state == 'Z' || state == 'X';
  return true;
}

// Every process the system lists, by id.
std::map<pid_t, ProcessEntry> AllProcesses() {
  std::map<pid_t, ProcessEntry> processes;
  DIR* proc = opendir("/proc");
  if (!proc) return processes;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    ProcessEntry read;
    if (*end == '\0' && pid > 0 && ReadProcessEntry(static_cast<pid_t>(pid), read))
      processes[static_cast<pid_t>(pid)] = read;
  }
  closedir(proc);
  return processes;
}

// The ids of the launcher's descendants that run, parents before children.
std::vector<pid_t> RunningDescendantIds() {
  const std::map<pid_t, ProcessEntry> processes = AllProcesses();
  std::multimap<pid_t, pid_t> children;
  for (const auto& [pid, entry] : processes) children.emplace(entry.parent, pid);
  std::vector<pid_t> found{getpid()};
  for (size_t next = 0; next < found.size(); ++next) {
    const auto range = children.equal_range(found[next]);
    for (auto child = range.first; child != range.second; ++child) found.push_back(child->second);
  }
  std::vector<pid_t> running;
  for (size_t i = 1; i < found.size(); ++i)
    if (!processes.at(found[i]).ended) running.push_back(found[i]);
  return running;
}

// The file name of a process's program: the last part of its first argument
// (a Windows path under Wine included), or the system's short name for it.
std::string ProgramName(pid_t pid) {
  const std::string base = "/proc/" + std::to_string(pid);
  std::ifstream commandLine(base + "/cmdline");
  std::string first;
  std::getline(commandLine, first, '\0');
  first = first.substr(first.find_last_of("/\\") + 1);
  if (!first.empty()) return first;
  std::ifstream shortName(base + "/comm");
  std::getline(shortName, first);
  return first;
}

}  // namespace

void AdoptOrphanedDescendants() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

std::vector<RunningProgram> DescendantsRunning() {
  std::vector<RunningProgram> programs;
  for (pid_t pid : RunningDescendantIds()) programs.push_back({pid, ProgramName(pid)});
  return programs;
}

void SignalDescendants(int signalNumber, bool outsideOwnGroup) {
  const pid_t ownGroup = getpgrp();
  for (pid_t pid : RunningDescendantIds())
    if (!outsideOwnGroup || getpgid(pid) != ownGroup) kill(pid, signalNumber);
}

bool ReapEndedChildren() {
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(-1, &status, WNOHANG);
    if (ended > 0) continue;
    if (ended == 0) return true;
    if (errno == EINTR) continue;
    return errno != ECHILD;
  }
}
