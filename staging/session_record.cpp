#include "staging/session_record.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

const char kFirstLine[] = "vantor session record 1";
const char kHeading[] = "vantor session record ";

// A field holds no tab and no line break: those bytes, the other control
// characters and "%" itself are written as "%" and two hex digits.
bool NeedsEscape(unsigned char byte) { return byte < 0x20 || byte == 0x7f || byte == '%'; }

// Whether any of the eight bytes of `word` is below 0x20, 0x7f or "%".
bool AnyToEscape(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  auto anyZero = [](std::uint64_t bytes) { return ((bytes - kOnes) & ~bytes & kHighs) != 0; };
  const bool below = ((word - kOnes * 0x20) & ~word & kHighs) != 0;
  return below || anyZero(word ^ (kOnes * 0x7f)) || anyZero(word ^ (kOnes * '%'));
}

// Paths rarely hold a byte to escape: the runs between them go in whole, and
// are searched eight bytes at a time.
void AppendEscaped(const std::string& text, std::string& out) {
  static const char kHex[] = "0123456789ABCDEF";
  size_t plain = 0, at = 0;
  for (std::uint64_t word; at + 8 <= text.size(); at += 8) {
    std::memcpy(&word, text.data() + at, 8);
    if (AnyToEscape(word)) break;
  }
  for (; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (!NeedsEscape(byte)) continue;
    out.append(text, plain, at - plain);
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
    plain = at + 1;
  }
  out.append(text, plain, std::string::npos);
}

// Writes a record line by line, each field after a tab, and counts the lines.
class RecordWriter {
 public:
  explicit RecordWriter(size_t expected) { m_text.reserve(expected); }

  RecordWriter& Key(const char* key) {
    if (!m_text.empty()) EndLine();
    m_text += key;
    return *this;
  }
  RecordWriter& Text(const std::string& text) {
    m_text += '\t';
    AppendEscaped(text, m_text);
    return *this;
  }
  RecordWriter& Number(long long value) { return Digits(value, 10); }
  RecordWriter& Hex(std::uint64_t value) { return Digits(value, 16); }
  RecordWriter& Plain(const char* field) {
    m_text += '\t';
    m_text += field;
    return *this;
  }
  // The text, ended with the line that counts the ones before it.
  std::string Finish() {
    EndLine();
    m_text += "end\t" + std::to_string(m_lines) + "\n";
    return std::move(m_text);
  }

 private:
  template <typename Value>
  RecordWriter& Digits(Value value, int base) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
    m_text += '\t';
    m_text.append(digits, end);
    return *this;
  }
  void EndLine() {
    m_text += '\n';
    ++m_lines;
  }
  std::string m_text;
  size_t m_lines = 0;
};

bool Unescaped(const std::string& field, std::string& text) {
  text.clear();
  for (size_t at = 0; at < field.size(); ++at) {
    if (field[at] != '%') {
      text += field[at];
      continue;
    }
    if (at + 2 >= field.size()) return false;
    const std::string digits = field.substr(at + 1, 2);
    char* end = nullptr;
    const long byte = std::strtol(digits.c_str(), &end, 16);
    if (*end != '\0' || digits[0] == '-' || digits[0] == '+' || digits[0] == ' ') return false;
    text += static_cast<char>(byte);
    at += 2;
  }
  return true;
}

void AddIdentity(const FileIdentity& identity, RecordWriter& record) {
  if (!identity.Exists()) {
    record.Plain("-");
    return;
  }
  const char kind[2] = {static_cast<char>(identity.kind), '\0'};
  record.Plain(kind).Hex(identity.volume).Hex(identity.file).Number(static_cast<long long>(identity.size));
  record.Number(identity.modified).Number(identity.born);
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

bool Number(const std::string& text, int base, std::uint64_t& value) {
  if (text.empty() || text[0] == '-') return false;
  char* end = nullptr;
  value = std::strtoull(text.c_str(), &end, base);
  return *end == '\0';
}

bool SignedNumber(const std::string& text, long long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return *end == '\0';
}

// The identity in fields [at, end): "-" alone, or a kind and five numbers.
bool ReadIdentity(const std::vector<std::string>& fields, size_t at, size_t end, FileIdentity& identity) {
  if (fields[at] == "-") return end == at + 1;
  const std::string& kind = fields[at];
  if (end != at + 6 || kind.size() != 1 || std::string("fdlo").find(kind[0]) == std::string::npos) return false;
  identity.kind = static_cast<FileIdentity::Kind>(kind[0]);
  long long modified = 0, born = 0;
  if (!Number(fields[at + 1], 16, identity.volume) || !Number(fields[at + 2], 16, identity.file) ||
      !Number(fields[at + 3], 10, identity.size) || !SignedNumber(fields[at + 4], modified) ||
      !SignedNumber(fields[at + 5], born))
    return false;
  identity.modified = modified;
  identity.born = born;
  return true;
}

// Reads one line after the first; false for one that does not belong.
bool ReadLine(const std::vector<std::string>& fields, SessionRecord& record) {
  const std::string& key = fields[0];
  std::string text;
  auto lastText = [&fields, &text] { return Unescaped(fields.back(), text); };
  if (fields.size() == 2 &&
      (key == "script" || key == "mode" || key == "directory" || key == "game" || key == "mod" || key == "started")) {
    if (!lastText()) return false;
    std::string* field = key == "script"      ? &record.script
                         : key == "mode"      ? &record.mode
                         : key == "directory" ? &record.startDirectory
                         : key == "game"      ? &record.gameDirectory
                         : key == "mod"       ? &record.modDirectory
                                              : &record.started;
    *field = text;
    return true;
  }
  if (key == "launcher" && fields.size() == 2) return SignedNumber(fields[1], record.launcher);
  if (key == "before" && fields.size() >= 3) {
    PathBefore before;
    if (!ReadIdentity(fields, 1, fields.size() - 1, before.identity) || !lastText()) return false;
    before.path = text;
    record.plan.before.push_back(before);
    return true;
  }
  const bool move = key == "move" && fields.size() >= 4 && (fields[1] == "same" || fields[1] == "across");
  if (move || (key == "copy" && fields.size() == 3)) {
    SessionStep step;
    const size_t paths = move ? 2 : 1;
    if (!Unescaped(fields[paths], step.onDisk.source) || !Unescaped(fields[paths + 1], step.onDisk.destination))
      return false;
    // Copies follow every move; what a move takes may follow its paths.
    if (move && !record.plan.copies.empty()) return false;
    if (move && fields.size() > 4) {
      FileIdentity identity;
      if (!ReadIdentity(fields, 4, fields.size(), identity)) return false;
      step.sourceBefore = identity;
    }
    step.named = step.onDisk;
    step.acrossFileSystems = move && fields[1] == "across";
    (move ? record.plan.moves : record.plan.copies).push_back(step);
    return true;
  }
  if (key == "refused" && fields.size() == 2) {
    std::vector<SessionStep>& steps = record.plan.copies.empty() ? record.plan.moves : record.plan.copies;
    long long error = 0;
    if (steps.empty() || !SignedNumber(fields[1], error) || error == 0) return false;
    steps.back().refusal = static_cast<int>(error);
    return true;
  }
  return false;
}

void AddSteps(const std::vector<SessionStep>& steps, bool moves, RecordWriter& record) {
  for (const SessionStep& step : steps) {
    record.Key(moves ? "move" : "copy");
    if (moves) record.Plain(step.acrossFileSystems ? "across" : "same");
    record.Text(step.onDisk.source).Text(step.onDisk.destination);
    if (step.sourceBefore) AddIdentity(*step.sourceBefore, record);
    if (step.refusal != 0) record.Key("refused").Number(step.refusal);
  }
}

// What may follow the end: nothing, or the line that says the undo stopped.
// That line is added to a whole record, so a part of it alone is an addition
// cut short, and the record stands as it was.
bool ReadAfterTheEnd(const std::string& rest, SessionRecord& record) {
  record.undoStopped = rest == kUndoStoppedLine;
  return std::string(kUndoStoppedLine).compare(0, rest.size(), rest) == 0;
}

}  // namespace

const char kUndoStoppedLine[] = "undo stopped\n";

std::string RecordText(const SessionRecord& record) {
  const SessionPlan& plan = record.plan;
  // About what the paths take, twice over for the paths that stood before.
  size_t expected = 1024;
  for (const std::vector<SessionStep>* steps : {&plan.moves, &plan.copies})
    for (const SessionStep& step : *steps)
      expected += 2 * (step.onDisk.source.size() + step.onDisk.destination.size()) + 96;
  RecordWriter writer(expected);
  writer.Key(kFirstLine);
  writer.Key("script").Text(record.script);
  writer.Key("mode").Text(record.mode);
  writer.Key("directory").Text(record.startDirectory);
  writer.Key("game").Text(record.gameDirectory);
  writer.Key("mod").Text(record.modDirectory);
  writer.Key("started").Text(record.started);
  writer.Key("launcher").Number(record.launcher);
  for (const PathBefore& before : plan.before) {
    writer.Key("before");
    AddIdentity(before.identity, writer);
    writer.Text(before.path);
  }
  AddSteps(plan.moves, true, writer);
  AddSteps(plan.copies, false, writer);
  return writer.Finish();
}

bool ReadRecordText(const std::string& text, SessionRecord& record, std::string& error) {
  record = SessionRecord();
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line.compare(0, sizeof kHeading - 1, kHeading) != 0) {
    error = "it is not a session record";
    return false;
  }
  // A record is written whole before its session begins: one that stops
  // within a line was cut short (by a power cut, say), unless that line is
  // the one added after the end.
  const std::string lastLine = text.substr(text.rfind('\n') + 1);
  if (!lastLine.empty() && std::string(kUndoStoppedLine).compare(0, lastLine.size(), lastLine) != 0) {
    error = "it is cut short";
    return false;
  }
  if (line != kFirstLine) {
    error = "it is written in version " + line.substr(sizeof kHeading - 1) +
            " of the record, which this Vantor does not read";
    return false;
  }
  size_t count = 1;
  while (std::getline(lines, line)) {
    const std::vector<std::string> fields = SplitFields(line);
    if (fields[0] == "end") {
      std::uint64_t counted = 0;
      const bool whole = fields.size() == 2 && Number(fields[1], 10, counted) && counted == count &&
                         ReadAfterTheEnd(text.substr(static_cast<size_t>(lines.tellg())), record);
      if (!whole) error = "its end is damaged";
      return whole;
    }
    if (!ReadLine(fields, record)) {
      error = "line " + std::to_string(count + 1) + " cannot be read";
      return false;
    }
    ++count;
  }
  error = "it is cut short: its last line is missing";
  return false;
}
