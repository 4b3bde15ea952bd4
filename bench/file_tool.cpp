// Runs one file operation of SystemFileOps so that a benchmark can time it
// from outside and read the process's peak memory:
//   vantor_file_tool copy SRC DST   CopyNoReplace
//   vantor_file_tool move SRC DST   RenameNoReplace
// Prints the seconds spent inside the call. Exit status 0 on success, 1 when
// the operation fails, 2 on a wrong command line.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file_ops.h"

namespace {

int Run(const std::string& operation, const std::string& from, const std::string& to) {
  FileOps& files = SystemFileOps();
  return operation == "copy" ? files.CopyNoReplace(from, to) : files.RenameNoReplace(from, to);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string operation = argc == 4 ? argv[1] : "";
  if (operation != "copy" && operation != "move") {
    std::fprintf(stderr, "usage: %s copy|move SRC DST\n", argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const int error = Run(operation, argv[2], argv[3]);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (error != 0) {
    std::fprintf(stderr, "%s %s to %s failed: %s\n", operation.c_str(), argv[2], argv[3], std::strerror(error));
    return 1;
  }
  std::printf("%.9f\n", elapsed.count());
  return 0;
}
