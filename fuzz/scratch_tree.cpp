#include "fuzz/scratch_tree.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// "data" and "DATA" side by side, and two "textures" files differing only in
// case, so that some case-insensitive lookups find no single match.
const char* const kDirectories[] = {
    "Game", "Game/Data",        "Game/Tools", "Mods", "Mods/HDTextures", "Mods/HDTextures/data", "Mods/HDTextures/DATA",
    "C:",   "C:/Program Files",
};
const char* const kFiles[] = {
    "Game/Play.sh",
    "Game/Data/Textures.TXT",
    "Game/Data/textures.txt",
    "Game/Tools/Editor.SH",
    "Mods/HDTextures/data/Textures.txt",
    "Mods/HDTextures/data/Shaders.txt",
    "Default.XML",
};

std::string g_scratch;

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

void RemoveScratchTree() {
  if (!g_scratch.empty()) nftw(g_scratch.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

bool MakeEntries(const std::string& root) {
  for (const char* directory : kDirectories) {
    if (mkdir((root + "/" + directory).c_str(), 0700) != 0) return false;
  }
  for (const char* file : kFiles) {
    int fd = open((root + "/" + file).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    close(fd);
  }
  return true;
}

}  // namespace

std::string MakeScratchTree() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vantor-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  g_scratch = pattern;
  std::atexit(RemoveScratchTree);
  return MakeEntries(g_scratch) ? g_scratch : std::string();
}
