#include "tests/support/fault_file_ops.h"

int FaultFileOps::NextFault() {
  const auto fault = m_faults.find(++m_count);
  return fault == m_faults.end() ? 0 : fault->second;
}

int FaultFileOps::RenameNoReplace(const std::string& from, const std::string& to) {
  const int error = NextFault();
  return error ? error : m_target.RenameNoReplace(from, to);
}

int FaultFileOps::CopyNoReplace(const std::string& from, const std::string& to) {
  const int error = NextFault();
  return error ? error : m_target.CopyNoReplace(from, to);
}

int FaultFileOps::CopyForMove(const std::string& from, const std::string& to) {
  const int error = NextFault();
  return error ? error : m_target.CopyForMove(from, to);
}

int FaultFileOps::Remove(const std::string& path) {
  const int error = NextFault();
  return error ? error : m_target.Remove(path);
}
