#include "fuzz/fuzzer_arguments.h"

#include <unistd.h>

#include <string>
#include <vector>

namespace {

const char* const kArtifactOptions[] = {"-artifact_prefix=", "-exact_artifact_path="};

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  return getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string("/");
}

// The argument with the path it gives for reports, if any, made absolute.
std::string Rewritten(const std::string& argument, const std::string& cwd, bool& namesArtifacts) {
  for (const std::string option : kArtifactOptions) {
    if (argument.compare(0, option.size(), option) != 0) continue;
    namesArtifacts = true;
    const std::string path = argument.substr(option.size());
    return path.empty() || path[0] == '/' ? argument : option + cwd + "/" + path;
  }
  return argument;
}

}  // namespace

void MakeArtifactPathsAbsolute(int* argc, char*** argv) {
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  const std::string cwd = CurrentDirectory();
  bool namesArtifacts = false;
  texts.push_back((*argv)[0]);  // libFuzzer insists on its own argv[0]
  for (int i = 1; i < *argc; ++i) texts.push_back(Rewritten((*argv)[i], cwd, namesArtifacts));
  if (!namesArtifacts) texts.push_back("-artifact_prefix=" + cwd + "/");
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(texts.size());
  *argv = pointers.data();
}
