#pragma once

#include <map>
#include <string>

#include "platform/file_ops.h"

// Passes every operation on to another FileOps, except that chosen operations
// fail with a chosen errno without touching anything. Operations are numbered
// from 1 in the order they are called, whatever their kind.
class FaultFileOps : public FileOps {
 public:
  explicit FaultFileOps(FileOps& target = SystemFileOps()) : m_target(target) {}

  // Makes operation `number` fail with `error`.
  void FailOperation(int number, int error) { m_faults[number] = error; }

  // How many operations were called so far, failed ones included.
  int OperationCount() const { return m_count; }

  int RenameNoReplace(const std::string& from, const std::string& to) override;
  int CopyNoReplace(const std::string& from, const std::string& to) override;
  int CopyForMove(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;

 private:
  // Counts one more operation; gives the errno it is to fail with, or 0.
  int NextFault();

  FileOps& m_target;
  std::map<int, int> m_faults;
  int m_count = 0;
};
