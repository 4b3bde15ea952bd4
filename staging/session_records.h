#pragma once

#include <string>
#include <vector>

#include "staging/session_record.h"

// The records of one game's sessions, kept in the player's state directory
// (SessionStateDirectory) under the game directory's key.

// The key of the game directory at `path`: its identity (DirectoryIdentityKey),
// the same through every path that reaches it; where it cannot be asked (it
// does not exist), one made from the path's text.
std::string GameKey(const std::string& gameDirectory);

// A record found on disk.
struct FoundRecord {
  std::string path;
  bool running = false;  // a process of its session still holds it: the launcher, or its game
  bool readable = false;
  std::string problem;   // why it cannot be read, when it cannot
  SessionRecord record;  // when it can
};

// Every record of the game `gameKey` in `stateDirectory`, newest first.
std::vector<FoundRecord> RecordsOfGame(const std::string& stateDirectory, const std::string& gameKey);

// The temporary files of records whose writing was cut short, before any
// step of their sessions: nothing depends on them.
std::vector<std::string> UnfinishedRecordWrites(const std::string& stateDirectory, const std::string& gameKey);

// The path of the record of a session of that game that starts now, by the
// process `launcher`; its name sorts after every earlier one of the game.
std::string NewRecordPath(const std::string& stateDirectory, const std::string& gameKey, const std::string& started,
                          long long launcher);

// The moment now, as a record writes when its session started: UTC, to the
// millisecond, in a form that sorts as time goes (20261217T231500.123Z).
std::string StartTime();
