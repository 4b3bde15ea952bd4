#pragma once

#include <string>
#include <unordered_map>

#include "platform/file_ops.h"
#include "script/script_paths.h"

// The file operations of a session as Windows, for which launcher scripts are
// written, performs them: each path names the entry that matches it without
// regard to ASCII letter case, whether that entry was there when the run began
// or an earlier step put it there, and a destination matching several entries
// counts as existing. Every name a step creates or removes is passed on to
// `names`, so that later steps, the game's launch and the undo all see it.
// Where the file system itself matches names so (Windows), each call goes
// straight to `target`.
class CaseInsensitiveFileOps : public FileOps {
 public:
  CaseInsensitiveFileOps(FileOps& target, DiskNameCache& names) : m_target(target), m_names(names) {}

  int RenameNoReplace(const std::string& from, const std::string& to) override;
  int CopyNoReplace(const std::string& from, const std::string& to) override;
  int CopyForMove(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;

 private:
  // Runs `operation` on the on-disk forms of `from` and `to` unless `to`
  // already exists to Windows; gives its result.
  template <typename Operation>
  int Create(const std::string& from, const std::string& to, bool removesSource, Operation operation);

  // The name a file going from `from` to `to` takes: where a move of this
  // session took it from there, the very name it had then, free again
  // whatever else matches it in other letters; else none.
  std::string NameItCameFrom(const std::string& from, const std::string& to) const;
  // Notes that a move (or its copy) took the file at `source` to `destination`.
  void Remember(const std::string& source, const std::string& destination);

  FileOps& m_target;
  DiskNameCache& m_names;
  // Each file a move of this session put in place, on disk, and the name on
  // disk it came from.
  std::unordered_map<std::string, std::string> m_movedFrom;
};
