/*
 * Names, finds and reads the session records of one game in a state directory. The game key starts
 * each file name, followed by the start time and the launcher's number, so listing by prefix and
 * suffix finds a game's records and sorting the names orders them by time. A record that cannot be
 * read is still returned, with its problem filled in.
 */
#include "staging/session_records.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/directory_entries.h"
#include "platform/file_read.h"
#include "platform/held_record.h"
#include "platform/path_syntax.h"
#include "platform/state_directory.h"
#include "platform/system_error.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The names in `stateDirectory` of the game's files that end with `suffix`.
std::vector<std::string> NamesOfGame(const std::string& stateDirectory, const std::string& gameKey,
                                     const std::string& suffix) {
  // The dash ends the key, so a key that merely begins with this one does not match.
  const std::string prefix = gameKey + "-";
  std::vector<std::string> names;
  for (const std::string& name : DirectoryEntryNames(stateDirectory))
    if (name.compare(0, prefix.size(), prefix) == 0 && EndsWith(name, suffix)) names.push_back(name);
  return names;
}

FoundRecord ReadFound(const std::string& path) {
  FoundRecord found;
  found.path = path;
  found.running = RecordHeld(path);
  FileContent content;
  const FileReadOutcome read = ReadWholeFile(path, content);
  if (!read.Succeeded()) {
    // An error from opening comes first; the read error is used only when the open error is zero.
    found.problem = "it cannot be read" + SystemErrorSuffix(read.openError ? read.openError : read.readError);
    return found;
  }
  // Built with the size, so a zero byte in a damaged record does not end the text early.
  const std::string text(content.bytes.get(), content.size);
  found.readable = ReadRecordText(text, found.record, found.problem);
  return found;
}

}  // namespace

std::string GameKey(const std::string& gameDirectory) {
  const std::string key = DirectoryIdentityKey(gameDirectory);
  if (!key.empty()) return key;
  unsigned long long hash = 14695981039346656037ull;  // FNV-1a
  // Hashes the entry key rather than the raw path, so spellings that share an entry key share a
  // game key.
  for (const char c : EntryKey(gameDirectory)) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char text[32];
  std::snprintf(text, sizeof text, "path-%016llx", hash);
  return text;
}

std::vector<FoundRecord> RecordsOfGame(const std::string& stateDirectory, const std::string& gameKey) {
  std::vector<std::string> names = NamesOfGame(stateDirectory, gameKey, kRecordSuffix);
  // Sorting through reverse iterators leaves the greatest name first; after the shared prefix, the
  // start time decides.
  std::sort(names.rbegin(), names.rend());
  std::vector<FoundRecord> records;
  for (const std::string& name : names) records.push_back(ReadFound(stateDirectory + kPathSeparator + name));
  return records;
}

std::vector<std::string> UnfinishedRecordWrites(const std::string& stateDirectory, const std::string& gameKey) {
  std::vector<std::string> paths;
  for (const std::string& name :
       NamesOfGame(stateDirectory, gameKey, std::string(kRecordSuffix) + kUnfinishedWriteSuffix))
    paths.push_back(stateDirectory + kPathSeparator + name);
  return paths;
}

std::string NewRecordPath(const std::string& stateDirectory, const std::string& gameKey, const std::string& started,
                          long long launcher) {
  return stateDirectory + kPathSeparator + gameKey + "-" + started + "-" + std::to_string(launcher) + kRecordSuffix;
}

std::string StartTime() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const long long milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &seconds);
#else
  gmtime_r(&seconds, &utc);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
  char full[40];
  // Padded to three digits to keep text order equal to time order: 7 ms gives ".007", while ".7"
  // would sort after ".123".
  std::snprintf(full, sizeof full, "%s.%03lldZ", text, milliseconds);
  return full;
}
