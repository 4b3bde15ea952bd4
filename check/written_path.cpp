#include "check/written_path.h"

#include <unistd.h>

#include <vector>

#include "script/env_expansion.h"

namespace {

void Append(const std::string& path, const char* separators, std::vector<std::string>& components) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of(separators, start);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(start, end - start);
    if (component == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!component.empty() && component != ".") {
      components.push_back(component);
    }
    start = end + 1;
  }
}

std::string CurrentDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "/";
}

}  // namespace

std::string AsWrittenPath(const std::string& text, const std::string& base) {
  const std::string expanded = ExpandEnvironmentReferences(text);
  std::vector<std::string> components;
  const bool absolute = !expanded.empty() && (expanded[0] == '/' || expanded[0] == '\\');
  if (!absolute) {
    if (base.empty() || base[0] != '/') Append(CurrentDirectory(), "/", components);
    Append(base, "/", components);
  }
  Append(expanded, "/\\", components);
  std::string path;
  for (const std::string& component : components) path.append("/").append(component);
  return path.empty() ? "/" : path;
}
