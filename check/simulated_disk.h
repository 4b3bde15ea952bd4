#pragma once

#include <map>
#include <string>
#include <vector>

#include "check/remembered_disk.h"
#include "platform/disk_view.h"
#include "platform/file_ops.h"

// The disk as a session's steps would leave it, without touching it: the
// launcher's own staging code runs against this instead of the disk, and
// everything it reads afterwards (names, whether a file is there, what it
// is) shows what those steps would have done. What no step changed is read
// from the disk itself. Each operation fails with the error the system would
// give for the same state: a missing source, an existing destination, a
// missing or read-only directory, a directory where a file must be, two file
// systems for a rename, a directory renamed below itself, a file given a name
// with a separator after it.
class SimulatedDisk : public FileOps, public DiskView {
 public:
  // What no step changed is read through `disk`.
  explicit SimulatedDisk(RememberedDisk& disk) : m_disk(disk) {}

  int RenameNoReplace(const std::string& from, const std::string& to) override;
  int CopyNoReplace(const std::string& from, const std::string& to) override;
  int CopyForMove(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;

  std::vector<std::string> EntryNames(const std::string& directory) override;
  bool Exists(const std::string& path) override { return Find(path).exists; }
  EntryFacts Facts(const std::string& path) override { return FactsAt(path); }

  // What is at `path` now: the facts of the disk entry whose content it
  // holds; `exists` false when nothing is.
  EntryFacts FactsAt(const std::string& path) const;

  // Whether this process may do `permission` with what is at `path` now.
  bool PermitsAt(const std::string& path, Permission permission) const;

  // The disk entry whose content is at `path` now; empty when nothing is.
  std::string OriginOf(const std::string& path) const;

  // The number (from 1, in the order the operations came) of the operation
  // that put what is at `path` there; 0 when it was there before.
  int PutBy(const std::string& path) const { return Find(path).putBy; }

  // How many operations have put something in place so far.
  int Operations() const { return m_operations; }

  // Whether a rename from `from` to `to` stays on one file system.
  bool OneFileSystem(const std::string& from, const std::string& to) const;
  // How many renames were asked for so far, and how many of them went from
  // one file system to another (as OneFileSystem tells), whatever became of
  // them: a step run through the launcher's code tells so without asking
  // for its paths again.
  int Renames() const { return m_renames; }
  int RenamesAcrossFileSystems() const { return m_renamesAcross; }

  // The directory that holds `path`, and the last name in it (separators
  // after it not counted).
  static std::string ParentOf(const std::string& path);
  static std::string NameOf(const std::string& path);

 private:
  struct Node {
    bool exists = false;
    RememberedDisk::Known* origin = nullptr;  // the disk entry that holds its content
    int putBy = 0;
    // The file system a step made it on (a copy lies where it was made, not
    // where what it copies lies); 0 where no step made it.
    unsigned long long madeOn = 0;
    // A copy of what a link leads to: a file of its own, not a link.
    bool copiedThroughLink = false;
  };
  // The node for `path`: its own, or one led to through a moved directory or
  // a link, or the disk's.
  Node Find(const std::string& path, int linksFollowed = 0) const;
  // The node for `rest` below where the link `link` at `at` leads now.
  Node Through(const Node& link, const std::string& at, const std::string& rest, int linksFollowed) const;
  // What a step from `from` to `to` starts from: the source, and the
  // directory the destination goes into.
  struct StepEnds {
    Node source, parent;
    EntryFacts sourceFacts, parentFacts;
  };
  StepEnds EndsOf(const std::string& from, const std::string& to) const;
  // FactsAt and PermitsAt for what Find gave for `path`. A link's facts are
  // those of where it leads now, after the steps so far.
  EntryFacts FactsOf(const Node& node, const std::string& path, int linksFollowed = 0) const;
  // Where the link `node` at `path` leads, as an absolute path; empty for
  // none.
  std::string LinkTarget(const Node& node, const std::string& path) const;
  bool Permits(const Node& node, Permission permission) const;
  // A copy: of what `from` leads to, or, for a move across file systems,
  // of the entry itself, as a link stays a link.
  enum class CopyOf { target, entry };
  int Create(const std::string& from, const std::string& to, CopyOf what);
  void Place(const std::string& path, Node node);
  // The nodes below the directory `key` (Key of a path): a map ordered by
  // path keeps them together after `key` and a separator, whatever sorts
  // between ("data.txt" comes between "data" and "data/x").
  std::vector<std::map<std::string, Node>::iterator> Below(const std::string& key);

  // What is at `path` (without separators after it) where no step changed
  // anything: the disk's entry, asked of once.
  Node DiskNode(const std::string& path) const;

  RememberedDisk& m_disk;
  std::map<std::string, Node> m_nodes;  // keyed by Key(path)
  // Whether a directory was moved or removed: only then can a path lead
  // through a changed parent, and only then are parents looked up.
  bool m_directoriesChanged = false;
  int m_operations = 0;
  int m_renames = 0, m_renamesAcross = 0;
};
