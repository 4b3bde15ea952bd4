#include "staging/session_record.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

const char kFirstLine[] = "vantor session record 1";
const char kHeading[] = "vantor session record ";

// A field holds no tab and no line break: those bytes, the other control
// characters and "%" itself are written as "%" and two hex digits.
std::string Escaped(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f && c != '%') {
      escaped += c;
      continue;
    }
    char code[4];
    std::snprintf(code, sizeof code, "%%%02X", byte);
    escaped += code;
  }
  return escaped;
}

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

std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
  return line + "\n";
}

std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
  return text;
}

std::vector<std::string> IdentityFields(const FileIdentity& identity) {
  if (!identity.Exists()) return {"-"};
  return {std::string(1, static_cast<char>(identity.kind)),
          Hex(identity.volume),
          Hex(identity.file),
          std::to_string(identity.size),
          std::to_string(identity.modified),
          std::to_string(identity.born)};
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

bool ReadIdentity(const std::vector<std::string>& fields, size_t at, FileIdentity& identity) {
  if (fields[at] == "-") return fields.size() == at + 2;
  const std::string& kind = fields[at];
  if (fields.size() != at + 7 || kind.size() != 1 || std::string("fdlo").find(kind[0]) == std::string::npos)
    return false;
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
    if (!ReadIdentity(fields, 1, before.identity) || !lastText()) return false;
    before.path = text;
    record.plan.before.push_back(before);
    return true;
  }
  const bool move = key == "move" && fields.size() == 4 && (fields[1] == "same" || fields[1] == "across");
  if (move || (key == "copy" && fields.size() == 3)) {
    SessionStep step;
    if (!Unescaped(fields[fields.size() - 2], step.onDisk.source) || !lastText()) return false;
    // Copies follow every move.
    if (move && !record.plan.copies.empty()) return false;
    step.onDisk.destination = text;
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

void AddSteps(const std::vector<SessionStep>& steps, bool moves, std::string& text) {
  for (const SessionStep& step : steps) {
    std::vector<std::string> fields{moves ? "move" : "copy"};
    if (moves) fields.push_back(step.acrossFileSystems ? "across" : "same");
    fields.push_back(Escaped(step.onDisk.source));
    fields.push_back(Escaped(step.onDisk.destination));
    text += Line(fields);
    if (step.refusal != 0) text += Line({"refused", std::to_string(step.refusal)});
  }
}

}  // namespace

std::string RecordText(const SessionRecord& record) {
  std::string text = std::string(kFirstLine) + "\n";
  text += Line({"script", Escaped(record.script)});
  text += Line({"mode", Escaped(record.mode)});
  text += Line({"directory", Escaped(record.startDirectory)});
  text += Line({"game", Escaped(record.gameDirectory)});
  text += Line({"mod", Escaped(record.modDirectory)});
  text += Line({"started", Escaped(record.started)});
  text += Line({"launcher", std::to_string(record.launcher)});
  for (const PathBefore& before : record.plan.before) {
    std::vector<std::string> fields{"before"};
    for (std::string& field : IdentityFields(before.identity)) fields.push_back(std::move(field));
    fields.push_back(Escaped(before.path));
    text += Line(fields);
  }
  AddSteps(record.plan.moves, true, text);
  AddSteps(record.plan.copies, false, text);
  size_t lines = 0;
  for (const char c : text) lines += c == '\n';
  return text + Line({"end", std::to_string(lines)});
}

bool ReadRecordText(const std::string& text, SessionRecord& record, std::string& error) {
  record = SessionRecord();
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line.compare(0, sizeof kHeading - 1, kHeading) != 0) {
    error = "it is not a session record";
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
                         lines.peek() == std::char_traits<char>::eof() && text.back() == '\n';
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
