#include <fcntl.h>
#include <unistd.h>

#include "platform/directory_entries.h"
#include "platform/file_descriptor_linux.h"
#include "platform/script_interpreter.h"

// The kernel reads the interpreter's path from the first line up to a blank
// or the line's end; a carriage return before it is part of the name.
std::string MissingInterpreter(const std::string& path) {
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.IsOpen()) return "";
  char line[256];
  const ssize_t got = read(file.Get(), line, sizeof line);
  if (got < 3 || line[0] != '#' || line[1] != '!') return "";
  ssize_t start = 2;
  while (start < got && (line[start] == ' ' || line[start] == '\t')) ++start;
  ssize_t end = start;
  while (end < got && line[end] != ' ' && line[end] != '\t' && line[end] != '\n') ++end;
  const std::string interpreter(line + start, static_cast<size_t>(end - start));
  return interpreter.empty() || EntryExists(interpreter) ? "" : interpreter;
}
