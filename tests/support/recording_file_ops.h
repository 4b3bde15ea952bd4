#pragma once

#include <string>
#include <vector>

#include "platform/file_ops.h"

// One call that reached a FileOps, with its result.
struct FileOpCall {
  enum class Kind { rename, copy, copyForMove, remove };
  Kind kind;
  std::string from;  // remove: the path removed
  std::string to;    // remove: empty
  int result = 0;
};

// Passes every operation on to another FileOps and remembers each call, in
// order, so that a test can see which operation number did what.
class RecordingFileOps : public FileOps {
 public:
  explicit RecordingFileOps(FileOps& target) : m_target(target) {}

  const std::vector<FileOpCall>& Calls() const { return m_calls; }

  int RenameNoReplace(const std::string& from, const std::string& to) override;
  int CopyNoReplace(const std::string& from, const std::string& to) override;
  int CopyForMove(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;

 private:
  int Record(FileOpCall::Kind kind, const std::string& from, const std::string& to, int result);

  FileOps& m_target;
  std::vector<FileOpCall> m_calls;
};
