#include "staging/case_insensitive_file_ops.h"

#include "platform/long_names.h"
#include "platform/system_error.h"
#include "script/disk_names.h"

std::string CaseInsensitiveFileOps::NameItCameFrom(const std::string& from, const std::string& to) const {
  const auto moved = m_movedFrom.find(from);
  return moved != m_movedFrom.end() && EqualIgnoringAsciiCase(moved->second, to) ? moved->second : std::string();
}

template <typename Operation>
int CaseInsensitiveFileOps::Create(const std::string& from, const std::string& to, bool removesSource,
                                   Operation operation) {
  // Where the file system matches names itself, there is nothing to find.
  if (FileSystemMatchesNames()) return operation(from, to);
  const std::string source = OnDiskPath(from, m_names);
  // A move undone: the file goes back under the name it had, which only
  // exactly that name can keep it from.
  const std::string found = OnDiskPath(to, m_names);
  const std::string cameFrom = NameItCameFrom(source, found);
  const std::string& destination = cameFrom.empty() ? found : cameFrom;
  if (cameFrom.empty() && MatchesSeveralEntries(destination, m_names)) return FileExistsError();
  const int error = operation(source, destination);
  if (error != 0) return error;
  if (removesSource) m_names.NoteRemoved(source);
  m_names.NoteCreated(destination);
  return 0;
}

int CaseInsensitiveFileOps::RenameNoReplace(const std::string& from, const std::string& to) {
  return Create(from, to, true, [this](const std::string& source, const std::string& destination) {
    const int error = m_target.RenameNoReplace(source, destination);
    if (error == 0) Remember(source, destination);
    return error;
  });
}

int CaseInsensitiveFileOps::CopyNoReplace(const std::string& from, const std::string& to) {
  return Create(from, to, false, [this](const std::string& source, const std::string& destination) {
    return m_target.CopyNoReplace(source, destination);
  });
}

int CaseInsensitiveFileOps::CopyForMove(const std::string& from, const std::string& to) {
  return Create(from, to, false, [this](const std::string& source, const std::string& destination) {
    const int error = m_target.CopyForMove(source, destination);
    if (error == 0) Remember(source, destination);
    return error;
  });
}

void CaseInsensitiveFileOps::Remember(const std::string& source, const std::string& destination) {
  // A file put back is where it came from: nothing more to remember of it.
  // Any other move, a later one in a chain included, is remembered.
  const auto back = m_movedFrom.find(source);
  if (back != m_movedFrom.end() && back->second == destination)
    m_movedFrom.erase(back);
  else
    m_movedFrom[destination] = source;
}

int CaseInsensitiveFileOps::Remove(const std::string& path) {
  if (FileSystemMatchesNames()) return m_target.Remove(path);
  const std::string onDisk = OnDiskPath(path, m_names);
  const int error = m_target.Remove(onDisk);
  // Gone either way: removed now, or by someone else before.
  if (error == 0 || IsNoSuchFileError(error)) m_names.NoteRemoved(onDisk);
  return error;
}
