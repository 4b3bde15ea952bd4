#pragma once

#include <cstdint>
#include <string>

// A session's record on disk, and the sign that the session still runs: the
// record is held open by the launcher and by every program it starts (the
// game, and what the game starts in turn), so it stays held for as long as
// any of them runs, even after the launcher itself was killed.
class HeldRecord {
 public:
  HeldRecord() = default;
  // Lets the record go and leaves its file where it is.
  ~HeldRecord();
  HeldRecord(const HeldRecord&) = delete;
  HeldRecord& operator=(const HeldRecord&) = delete;

  // Writes `text` as the file `path`, whole or not at all: under a temporary
  // name, flushed to the disk, renamed into place, and the rename flushed
  // too. From then on the record is held. Gives 0 or the platform's error
  // number; nothing is left behind on failure.
  int Write(const std::string& path, const std::string& text);

  // Adds `text` at the end of the record's file, in place, so that whatever
  // holds it keeps holding it, and flushes it to the disk. Gives 0 or the
  // platform's error number.
  int Append(const std::string& text);

  // Removes the record's file and lets it go. Gives 0 or the error.
  int Remove();

  // Where Write put the record.
  const std::string& Path() const { return m_path; }

 private:
  void Release();

  std::string m_path;
  std::intptr_t m_handle = -1;
};

// Whether some process holds the record at `path` (HeldRecord): the session
// it records is still running. Asked without taking anything.
bool RecordHeld(const std::string& path);

// The ending session records are written with, and the one of a temporary
// file Write has not renamed into place yet.
extern const char kRecordSuffix[];
extern const char kUnfinishedWriteSuffix[];
