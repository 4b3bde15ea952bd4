#pragma once

#include <string>

// The one seam through which staging touches the disk. Each operation gives 0
// on success or the platform's error number for its failure (an errno value
// on Linux), and logs nothing:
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

  // The copy by which a move that cannot rename (across file systems, say)
  // goes on: `to` gets what a rename would have kept. A symbolic link stays a
  // link to the same target; a file keeps all its mode bits, its access and
  // modification times, its owner and group where this process may set them
  // (the set-user-ID and set-group-ID bits only together with them) and its
  // extended attributes where the destination supports them. Never replaces
  // `to`, which is either absent or complete afterwards.
  virtual int CopyForMove(const std::string& from, const std::string& to) = 0;

  // Removes the file `path`.
  virtual int Remove(const std::string& path) = 0;
};

// How the temporary file of a copy begins its name, in the destination's
// directory; the copying process's id and a dash follow. A copy cut short
// (its process killed) leaves it behind; nothing else makes such a name.
extern const char kCopyTemporaryPrefix[];

// True when `error`, given by RenameNoReplace, says that the two paths lie on
// different file systems (volumes): no rename can work between them, and a
// move has to copy.
bool CrossesFileSystems(int error);

// The real file system.
FileOps& SystemFileOps();
