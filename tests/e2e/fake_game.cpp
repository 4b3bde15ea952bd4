// A stand-in for a game. It writes what it saw to the file named by
// FAKE_GAME_RECORD: its arguments, its current directory and the content of
// each file listed (colon-separated) in FAKE_GAME_LOOK. Then, as told:
// FAKE_GAME_SLEEP_MS waits (and records "slept" once done), FAKE_GAME_SIGNAL kills itself with that signal,
// FAKE_GAME_EXIT is its exit status.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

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

}  // namespace

int main(int argc, char** argv) {
  std::ofstream record(Env("FAKE_GAME_RECORD"), std::ios::app);
  for (int i = 0; i < argc; ++i) record << "arg[" << i << "]=" << argv[i] << "\n";
  char cwd[4096];
  record << "cwd=" << (getcwd(cwd, sizeof cwd) ? cwd : "?") << "\n";
  std::stringstream look(Env("FAKE_GAME_LOOK"));
  for (std::string path; std::getline(look, path, ':');)
    if (!path.empty()) record << "file " << path << "=" << Content(path) << "\n";
  record.close();

  if (!Env("FAKE_GAME_SLEEP_MS").empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(Env("FAKE_GAME_SLEEP_MS").c_str())));
    std::ofstream(Env("FAKE_GAME_RECORD"), std::ios::app) << "slept\n";
  }
  if (!Env("FAKE_GAME_SIGNAL").empty()) raise(std::atoi(Env("FAKE_GAME_SIGNAL").c_str()));
  return std::atoi(Env("FAKE_GAME_EXIT").c_str());
}
