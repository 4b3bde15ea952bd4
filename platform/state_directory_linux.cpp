#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/environment.h"
#include "platform/state_directory.h"

namespace {

// The directory XDG_STATE_HOME names when it is set to an absolute path, as
// the XDG base directory rules want, else ~/.local/state.
std::string StateHome() {
  std::string home;
  if (EnvironmentValue("XDG_STATE_HOME", home) && !home.empty() && home[0] == '/') return home;
  if (!EnvironmentValue("HOME", home) || home.empty()) {
    const passwd* account = getpwuid(getuid());
    if (account == nullptr || account->pw_dir == nullptr) return "";
    home = account->pw_dir;
  }
  return home + "/.local/state";
}

// Makes `path` and what is missing above it, each for this user alone.
int MakeDirectories(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0)
    if (const int error = MakeDirectories(path.substr(0, slash))) return error;
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

}  // namespace

int SessionStateDirectory(std::string& directory) {
  const std::string home = StateHome();
  directory.clear();
  if (home.empty()) return ENOENT;
  directory = home + "/vantor";
  return MakeDirectories(directory);
}

std::string DirectoryIdentityKey(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return "";
  char key[48];
  std::snprintf(key, sizeof key, "%llx-%llx", static_cast<unsigned long long>(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
  return key;
}
