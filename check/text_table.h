#pragma once

#include <ostream>
#include <string>
#include <vector>

// How a piece of the text report is coloured.
enum class Tone { plain, good, warn, bad };

// Colours a text for a terminal, or leaves it as it is.
class Painter {
 public:
  explicit Painter(bool colour) : m_colour(colour) {}
  std::string operator()(const std::string& text, Tone tone) const;

 private:
  bool m_colour;
};

// Rows of cells printed with every column but the last padded to its widest
// cell; colour is added after padding so that escapes take no width.
class Table {
 public:
  explicit Table(size_t indent = 2) : m_indent(indent) {}
  // A row whose cell `toned` is coloured with `tone`.
  void Add(std::vector<std::string> cells, Tone tone = Tone::plain, size_t toned = 0);
  size_t Rows() const { return m_rows.size(); }
  size_t Indent() const { return m_indent; }
  void Write(std::ostream& out, const Painter& paint) const;

 private:
  struct Row {
    std::vector<std::string> cells;
    Tone tone;
    size_t toned;
  };
  size_t m_indent;
  std::vector<Row> m_rows;
};
