#include "tests/support/recording_file_ops.h"

int RecordingFileOps::Record(FileOpCall::Kind kind, const std::string& from, const std::string& to, int result) {
  m_calls.push_back({kind, from, to, result});
  return result;
}

int RecordingFileOps::RenameNoReplace(const std::string& from, const std::string& to) {
  return Record(FileOpCall::Kind::rename, from, to, m_target.RenameNoReplace(from, to));
}

int RecordingFileOps::CopyNoReplace(const std::string& from, const std::string& to) {
  return Record(FileOpCall::Kind::copy, from, to, m_target.CopyNoReplace(from, to));
}

int RecordingFileOps::CopyForMove(const std::string& from, const std::string& to) {
  return Record(FileOpCall::Kind::copyForMove, from, to, m_target.CopyForMove(from, to));
}

int RecordingFileOps::Remove(const std::string& path) {
  return Record(FileOpCall::Kind::remove, path, "", m_target.Remove(path));
}
