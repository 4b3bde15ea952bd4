#pragma once

#include <string>

// The one seam through which staging touches the disk. Each operation gives 0
// on success or the errno value that describes its failure, and logs nothing:
// the staging code decides what the player is told. Tests substitute an
// implementation that fails chosen steps.
class FileOps {
 public:
  virtual ~FileOps() = default;

  // Renames `from` to `to`; never replaces an existing `to`.
  virtual int RenameNoReplace(const std::string& from, const std::string& to) = 0;

  // Copies the regular file `from` to the new file `to`, keeping its
  // permission bits. `to` is never replaced, and is either absent or complete
  // afterwards, never partial.
  virtual int CopyNoReplace(const std::string& from, const std::string& to) = 0;

  // Removes the file `path`.
  virtual int Remove(const std::string& path) = 0;
};

// The real file system.
FileOps& SystemFileOps();
