#include "check/text_table.h"

#include <algorithm>

std::string Painter::operator()(const std::string& text, Tone tone) const {
  if (!m_colour || tone == Tone::plain) return text;
  const char* code = tone == Tone::good ? "\033[32m" : tone == Tone::warn ? "\033[33m" : "\033[1;31m";
  return code + text + "\033[0m";
}

void Table::Add(std::vector<std::string> cells, Tone tone, size_t toned) {
  m_rows.push_back({std::move(cells), tone, toned});
}

void Table::Write(std::ostream& out, const Painter& paint) const {
  std::vector<size_t> widths;
  for (const Row& row : m_rows)
    for (size_t i = 0; i < row.cells.size(); ++i) {
      if (widths.size() <= i) widths.push_back(0);
      widths[i] = std::max(widths[i], row.cells[i].size());
    }
  for (const Row& row : m_rows) {
    std::string line(m_indent, ' ');
    for (size_t i = 0; i < row.cells.size(); ++i) {
      std::string cell = row.cells[i];
      if (i + 1 < row.cells.size()) cell.resize(widths[i], ' ');
      line += (i == row.toned ? paint(cell, row.tone) : cell) + (i + 1 < row.cells.size() ? "  " : "");
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << "\n";
  }
}
