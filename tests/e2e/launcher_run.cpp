#include "tests/e2e/launcher_run.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "tests/support/temp_dir.h"

bool ProgramsOfAnotherBuild() {
  const char* programs = std::getenv("VANTOR_TEST_PROGRAMS");
  return programs && *programs;
}

namespace {

// The build whose programs run: this one, or VANTOR_TEST_PROGRAMS.
std::string ProgramsDirectory() {
  return ProgramsOfAnotherBuild() ? std::getenv("VANTOR_TEST_PROGRAMS") : VANTOR_BINARY_DIR;
}

}  // namespace

std::string LauncherPath() { return ProgramsDirectory() + "/vantor"; }

void SpeakEnglishUnlessTold() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) unsetenv(name);
  setenv("LANG", "C", 1);
  // The probe launcher lives in probe/, away from the build's catalogs.
  setenv("LC_PATH", (ProgramsDirectory() + "/locale").c_str(), 1);
}
std::string FakeGamePath() { return VANTOR_BINARY_DIR "/tests/e2e/fake_game"; }
std::string CheckPath() { return ProgramsDirectory() + "/vantor-check"; }

namespace {

std::string ProbeLauncherPath() { return ProgramsDirectory() + "/probe/vantor"; }

std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      char next = text[++i];
      out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<SeenDialog> ParseDialogs(const std::string& record) {
  std::vector<SeenDialog> dialogs;
  std::istringstream lines(record);
  SeenDialog current;
  for (std::string line; std::getline(lines, line);) {
    auto value = [&line](size_t prefix) { return Unescaped(line.substr(prefix)); };
    if (line == "box")
      current = SeenDialog{true};
    else if (line == "dialog")
      current = SeenDialog{false};
    else if (line.rfind("title: ", 0) == 0)
      current.title = value(7);
    else if (line.rfind("icon: ", 0) == 0)
      current.icon = value(6);
    else if (line.rfind("message: ", 0) == 0)
      current.message = value(9);
    else if (line.rfind("row: ", 0) == 0)
      current.rows.push_back(value(5));
    else if (line == "end")
      dialogs.push_back(current);
  }
  return dialogs;
}

struct Account {
  uid_t uid;
  gid_t gid;
};

// nobody:nogroup; looked up before any fork, since the child may only exec.
Account PlayerAccount() {
  static const Account account = [] {
    Account found{65534, 65534};
    if (const passwd* user = getpwnam("nobody")) found = {user->pw_uid, user->pw_gid};
    if (const group* players = getgrnam("nogroup")) found.gid = players->gr_gid;
    return found;
  }();
  return account;
}

bool DropsPrivileges(const Launch& launch) { return launch.asPlayer && geteuid() == 0; }

// Where the launchers and checks this test process runs keep their session
// records, unless a test names another place: a directory of its own, so
// that no test meets another's records, which the player may write to.
class TestStateHome {
 public:
  TestStateHome() {
    char pattern[] = "/tmp/vantor-state-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    m_path = pattern;
    std::filesystem::create_directory(m_path + "/vantor");
    chmod((m_path + "/vantor").c_str(), 0700);
    GiveToPlayer(m_path);
  }
  ~TestStateHome() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

const TestStateHome& StateHome() {
  static const TestStateHome home;
  return home;
}

void BecomePlayer(const Account& player) {
  if (setgroups(0, nullptr) != 0 || setgid(player.gid) != 0 || setuid(player.uid) != 0) _exit(125);
}

[[noreturn]] void ExecLauncher(const Launch& launch, const std::string& dir, const Account& player) {
  if (!launch.cwd.empty() && chdir(launch.cwd.c_str()) != 0) _exit(126);
  if (launch.cwdRemoved && rmdir(launch.cwd.c_str()) != 0) _exit(126);
  // O_CLOEXEC: only the three standard streams reach the launcher and its game.
  const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int out = open((dir + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = open((dir + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(124);
  if (!launch.withDisplay) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }
  SpeakEnglishUnlessTold();
  setenv("VANTOR_DIALOG_RECORD", (dir + "/dialogs").c_str(), 1);
  setenv("XDG_STATE_HOME", StateHome().Path().c_str(), 1);
  for (const auto& [name, value] : launch.env) setenv(name.c_str(), value.c_str(), 1);
  std::string program = !launch.program.empty() ? launch.program
                        : launch.withDisplay    ? ProbeLauncherPath()
                                                : LauncherPath();
  std::vector<char*> argv{program.data()};
  std::vector<std::string> args = launch.args;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (DropsPrivileges(launch)) BecomePlayer(player);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

RunningLauncher StartLauncher(const Launch& launch) {
  RunningLauncher running;
  char pattern[] = "/tmp/vantor-run-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    ADD_FAILURE() << "cannot make the launcher's output directory: " << std::strerror(errno);
    return running;
  }
  running.outputDir = pattern;
  running.timeoutSeconds = launch.timeoutSeconds;
  const Account player = PlayerAccount();
  StateHome();
  // The probe records its dialogs there.
  if (DropsPrivileges(launch)) GiveToPlayer(running.outputDir);
  running.pid = fork();
  if (running.pid == 0) ExecLauncher(launch, running.outputDir, player);
  if (running.pid < 0) ADD_FAILURE() << "cannot start the launcher: " << std::strerror(errno);
  return running;
}

LaunchOutcome FinishLauncher(const RunningLauncher& running) {
  LaunchOutcome outcome;
  if (running.pid < 0) {
    if (!running.outputDir.empty()) rmdir(running.outputDir.c_str());
    return outcome;
  }
  int status = 0;
  for (int waited = 0; waitpid(running.pid, &status, WNOHANG) == 0; ++waited) {
    if (waited > running.timeoutSeconds * 100) {
      kill(running.pid, SIGKILL);
      waitpid(running.pid, &status, 0);
      break;
    }
    usleep(10000);
  }
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.killedBy = WTERMSIG(status);
  const std::string& dir = running.outputDir;
  outcome.out = ReadFile(dir + "/out");
  outcome.err = ReadFile(dir + "/err");
  outcome.dialogs = ParseDialogs(ReadFile(dir + "/dialogs"));
  for (const char* name : {"/out", "/err", "/dialogs"}) unlink((dir + name).c_str());
  rmdir(dir.c_str());
  return outcome;
}

void GiveToPlayer(const std::string& path) {
  if (geteuid() != 0) return;
  const Account player = PlayerAccount();
  lchown(path.c_str(), player.uid, player.gid);
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored))
    lchown(entry.path().c_str(), player.uid, player.gid);
}

LaunchOutcome RunLauncher(const Launch& launch) { return FinishLauncher(StartLauncher(launch)); }

std::string RecordsDirectory() { return StateHome().Path() + "/vantor"; }

// Asks the launcher itself: with a usable display, its help is a dialog.
bool HaveDisplay() {
  static const bool available =
      std::getenv("DISPLAY") &&
      !RunLauncher({.args = {"-h"}, .withDisplay = true, .timeoutSeconds = 20}).dialogs.empty();
  return available;
}

std::string CommandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    if (pclose(pipe) != 0) output.clear();
  }
  return output;
}
