#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/file_identity.h"

// What stands at one path at one moment of a session, as far as the session
// itself can tell.
struct Occupant {
  enum class Kind {
    unknown,      // nothing the session did or looked at tells
    absent,       // nothing
    entry,        // an entry from before the session: `identity`, which stood at `origin` then
    movedCopy,    // a copy of `identity` that a move across file systems made
    sessionCopy,  // the file a copy step of the session made
  };
  Kind kind = Kind::unknown;
  FileIdentity identity;
  std::string origin;
  // A movedCopy made while applying, before the game ran: it still has the
  // size and time of what it copies.
  bool pristine = false;

  static Occupant Absent() { return {Kind::absent, {}, "", false}; }
  // What stood at `path` before the session, as `identity` shows it.
  static Occupant Before(const std::string& path, const FileIdentity& identity);
};

// The disk as a session's steps leave it, for the paths they meet: where
// each file from before the session is, which paths hold nothing, and which
// hold the session's own copies. A moved directory takes what lies below it
// along. Paths are told apart as the file system tells them (EntryKey).
class SessionModel {
 public:
  // With `tracksChanges`, Changed() tells what each change touched.
  explicit SessionModel(bool tracksChanges = false) : m_tracksChanges(tracksChanges) {}

  // What stands at `path`: what was put there, else nothing below what holds
  // nothing or below a file, else unknown. Valid until the next change.
  const Occupant& At(const std::string& path) const;

  // Where what stands at `path` stood before the session: its own origin,
  // or its directory's origin and the rest of the path, or `path` itself
  // where nothing above it was moved. Empty when nothing stands there.
  std::string OriginOf(const std::string& path) const;

  // Calls `visit` with the name and the occupant of each path right below
  // the directory `directory` that has an occupant of its own.
  void ForEachChild(const std::string& directory,
                    const std::function<void(const std::string& name, const Occupant& occupant)>& visit) const;

  // Notes what stands at `path`, found out by looking: nothing changes.
  void Learn(const std::string& path, Occupant occupant);

  // Puts `occupant` at `path`; what lay below it is gone.
  void Put(const std::string& path, Occupant occupant);

  // Moves what stands at `from` (or `found` there, where the caller has just
  // looked) to `to`, with all below it; across file systems it arrives as a
  // copy (pristine when the game has not run yet).
  void Move(const std::string& from, const std::string& to, bool acrossFileSystems, bool pristine,
            const Occupant* found = nullptr);

  // With change tracking: the keys (EntryKey) whose occupant the last Put or
  // Move changed, and
  // whether what lies below one of them changed too, which keys below it
  // without an occupant of their own then see.
  const std::vector<std::string>& Changed() const { return m_changed; }
  bool ChangedBelow() const { return m_changedBelow; }
  // Whether anything can stand below another path: only then can a change
  // at one path change what another one, below it, shows.
  bool HasContainers() const { return !m_containers.empty(); }

 private:
  // The nearest occupant at or above `key`, and its key; nullptr for none.
  const Occupant* Nearest(const std::string& key, std::string& at) const;
  void Set(const std::string& key, Occupant occupant);
  // Takes out every occupant below `key`, with the rest of its key.
  std::vector<std::pair<std::string, Occupant>> TakeBelow(const std::string& key);

  std::unordered_map<std::string, Occupant> m_at;
  // The keys of occupants below which something else can be: directories,
  // links, and what holds nothing. While there is none, a path without an
  // occupant of its own needs no look above it.
  std::unordered_set<std::string> m_containers;
  bool m_tracksChanges;
  std::vector<std::string> m_changed;
  bool m_changedBelow = false;
};
