#include "staging/case_insensitive_file_ops.h"

#include "platform/long_names.h"
#include "platform/system_error.h"
#include "script/disk_names.h"

template <typename Operation>
int CaseInsensitiveFileOps::Create(const std::string& from, const std::string& to, bool removesSource,
                                   Operation operation) {
  // Where the file system matches names itself, there is nothing to find.
  if (FileSystemMatchesNames()) return operation(from, to);
  const std::string source = OnDiskPath(from, m_names);
  const std::string destination = OnDiskPath(to, m_names);
  if (MatchesSeveralEntries(destination, m_names)) return FileExistsError();
  const int error = operation(source, destination);
  if (error != 0) return error;
  if (removesSource) m_names.NoteRemoved(source);
  m_names.NoteCreated(destination);
  return 0;
}

int CaseInsensitiveFileOps::RenameNoReplace(const std::string& from, const std::string& to) {
  return Create(from, to, true, [this](const std::string& source, const std::string& destination) {
    return m_target.RenameNoReplace(source, destination);
  });
}

int CaseInsensitiveFileOps::CopyNoReplace(const std::string& from, const std::string& to) {
  return Create(from, to, false, [this](const std::string& source, const std::string& destination) {
    return m_target.CopyNoReplace(source, destination);
  });
}

int CaseInsensitiveFileOps::CopyForMove(const std::string& from, const std::string& to) {
  return Create(from, to, false, [this](const std::string& source, const std::string& destination) {
    return m_target.CopyForMove(source, destination);
  });
}

int CaseInsensitiveFileOps::Remove(const std::string& path) {
  if (FileSystemMatchesNames()) return m_target.Remove(path);
  const std::string onDisk = OnDiskPath(path, m_names);
  const int error = m_target.Remove(onDisk);
  // Gone either way: removed now, or by someone else before.
  if (error == 0 || IsNoSuchFileError(error)) m_names.NoteRemoved(onDisk);
  return error;
}
