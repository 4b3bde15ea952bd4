// A stand-in for a game. It writes what it saw to the file named by
// FAKE_GAME_RECORD: its arguments, its current directory and the content of
// each file listed (colon-separated) in FAKE_GAME_LOOK; with
// FAKE_GAME_REPORT_SIGNALS set, also the SigBlk and SigIgn lines of its
// /proc/self/status (the signals it started with blocked and ignored). Then, as
// told: FAKE_GAME_DELETE deletes the files it lists (colon-separated),
// FAKE_GAME_HOLD opens the files it lists (colon-separated) and keeps them
// open until it ends, FAKE_GAME_LOCK makes the directories it lists read-only
// (as a game that protects its folders might), FAKE_GAME_SLEEP_MS waits (and records "slept" once
// done), FAKE_GAME_KILL_LAUNCHER kills the launcher that started it outright
// (SIGKILL: a crash, or a power loss that spares the game), FAKE_GAME_WAIT_FOR
// plays until the file it names exists (30 s at most), FAKE_GAME_SIGNAL kills
// itself with that signal, FAKE_GAME_EXIT is its exit status.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> PathList(const char* variable) {
  std::vector<std::string> paths;
  std::stringstream list(Env(variable));
  for (std::string path; std::getline(list, path, ':');)
    if (!path.empty()) paths.push_back(path);
  return paths;
}

void ReportSignalState(std::ostream& record) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigIgn:", 0) == 0) record << line << "\n";
}

// The descriptors stay open until the process ends.
void HoldOpen(const std::vector<std::string>& paths, std::ostream& record) {
  for (const std::string& path : paths)
    if (open(path.c_str(), O_RDONLY) < 0) record << "cannot hold " << path << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::ofstream record(Env("FAKE_GAME_RECORD"), std::ios::app);
  for (int i = 0; i < argc; ++i) record << "arg[" << i << "]=" << argv[i] << "\n";
  char cwd[4096];
  record << "cwd=" << (getcwd(cwd, sizeof cwd) ? cwd : "?") << "\n";
  for (const std::string& path : PathList("FAKE_GAME_LOOK")) record << "file " << path << "=" << Content(path) << "\n";
  if (!Env("FAKE_GAME_REPORT_SIGNALS").empty()) ReportSignalState(record);
  for (const std::string& path : PathList("FAKE_GAME_DELETE"))
    if (unlink(path.c_str()) != 0) record << "cannot delete " << path << "\n";
  HoldOpen(PathList("FAKE_GAME_HOLD"), record);
  for (const std::string& path : PathList("FAKE_GAME_LOCK"))
    if (chmod(path.c_str(), 0555) != 0) record << "cannot lock " << path << "\n";
  record.close();

  if (!Env("FAKE_GAME_KILL_LAUNCHER").empty()) {
    const pid_t launcher = getppid();
    kill(launcher, SIGKILL);
    while (getppid() == launcher) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!Env("FAKE_GAME_SLEEP_MS").empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(Env("FAKE_GAME_SLEEP_MS").c_str())));
    std::ofstream(Env("FAKE_GAME_RECORD"), std::ios::app) << "slept\n";
  }
  const std::string release = Env("FAKE_GAME_WAIT_FOR");
  for (int waited = 0; !release.empty() && access(release.c_str(), F_OK) != 0 && waited < 3000; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!Env("FAKE_GAME_SIGNAL").empty()) raise(std::atoi(Env("FAKE_GAME_SIGNAL").c_str()));
  return std::atoi(Env("FAKE_GAME_EXIT").c_str());
}
