#include "app/terminal_columns.h"

#include <vector>

#include "report/report_error.h"

namespace {

// One character of the text: where it starts, and how many columns it takes.
struct Character {
  size_t start;
  size_t columns;
};

char32_t CodePoint(const std::string& text, size_t start, size_t length) {
  static const unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t point = static_cast<unsigned char>(text[start]) & kLeadBits[length];
  for (size_t i = 1; i < length; ++i) point = (point << 6) | (static_cast<unsigned char>(text[start + i]) & 0x3F);
  return point;
}

// East Asian wide and full-width characters, as terminals draw them.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::vector<Character> Characters(const std::string& text) {
  std::vector<Character> characters;
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8LengthFromLead(static_cast<unsigned char>(text[at]));
    // A sequence cut short, or broken by a byte that does not continue it,
    // is one character of its bytes so far.
    size_t whole = 1;
    while (whole < length && at + whole < text.size() && (static_cast<unsigned char>(text[at + whole]) & 0xC0) == 0x80)
      ++whole;
    const bool complete = whole == length;
    characters.push_back({at, complete && IsWide(CodePoint(text, at, length)) ? 2u : 1u});
    at += whole;
  }
  return characters;
}

}  // namespace

size_t ColumnCount(const std::string& text) {
  size_t columns = 0;
  for (const Character& character : Characters(text)) columns += character.columns;
  return columns;
}

std::string FirstColumns(const std::string& text, size_t columns) {
  size_t used = 0;
  for (const Character& character : Characters(text)) {
    if (used + character.columns > columns) return text.substr(0, character.start);
    used += character.columns;
  }
  return text;
}

std::string LastColumns(const std::string& text, size_t columns) {
  const std::vector<Character> characters = Characters(text);
  size_t start = text.size(), used = 0;
  for (auto character = characters.rbegin(); character != characters.rend(); ++character) {
    if (used + character->columns > columns) break;
    used += character->columns;
    start = character->start;
  }
  return text.substr(start);
}
