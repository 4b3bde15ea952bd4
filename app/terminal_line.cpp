#include "app/terminal_line.h"

#include "app/progress_text.h"
#include "app/terminal_columns.h"

void TerminalLine::Show(const std::string& text) {
  if (m_shownLength > 0 && text == m_shown) return;
  m_shown = text;
  const size_t length = ColumnCount(text);
  Write("\r" + text + std::string(m_shownLength > length ? m_shownLength - length : 0, ' '));
  m_shownLength = length;
}

void TerminalLine::Clear() {
  if (m_shownLength == 0) return;
  Write("\r" + std::string(m_shownLength, ' ') + "\r");
  m_shownLength = 0;
}

// One write for the whole line, so that a terminal never shows half of it.
void TerminalLine::Write(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), m_out);
  std::fflush(m_out);
}
