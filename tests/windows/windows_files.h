#pragma once

#include <map>
#include <string>
#include <vector>

// Real files for the Windows tests. Paths are UTF-8 with backslashes.

// A fresh directory under the system's temporary directory, its name holding
// a space and a letter outside ASCII, removed with everything in it when the
// object goes away.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "\\" + name; }

 private:
  std::string m_path;
};

void WriteFileText(const std::string& path, const std::string& content);
// The whole content of `path`; empty when it cannot be read.
std::string ReadFileText(const std::string& path);
bool Exists(const std::string& path);
// The names in `directory`, sorted, without "." and "..".
std::vector<std::string> NamesIn(const std::string& directory);
// The directory of the running test program, where the build puts the files
// the tests compare against and the helper programs they start.
std::string ProgramDirectory();
// Saves a shell shortcut at `path` that leads to `target`, with arguments
// that whoever follows it must ignore. COM must be initialised.
void SaveShortcut(const std::string& path, const std::string& target);
// Starts `commandLine` and waits at most `milliseconds` for it to end;
// whether it ended. One that did not is ended.
bool RunsToEnd(const std::wstring& commandLine, int milliseconds);

// Every file below a folder with its content (for one over 256 bytes, its
// size and a hash, which keep failure reports readable), and every folder as
// "<folder>", by its path relative to that folder.
using Tree = std::map<std::string, std::string>;
Tree Snapshot(const std::string& directory);
