#include "app/progress_line.h"

#include <utility>

ProgressLine::ProgressLine(FILE* out, std::function<int()> columns, std::string appName)
    : m_out(out), m_columns(std::move(columns)), m_appName(std::move(appName)) {}

void ProgressLine::Show(const ProgressState& state, Drawn) {
  const int columns = m_columns();
  const std::string text = ProgressLineText(m_appName, state, columns > 0 ? static_cast<size_t>(columns) : 0);
  const size_t length = CharacterCount(text);
  Write("\r" + text + std::string(m_shownLength > length ? m_shownLength - length : 0, ' '));
  m_shownLength = length;
}

void ProgressLine::Hide() {
  if (m_shownLength == 0) return;
  Write("\r" + std::string(m_shownLength, ' ') + "\r");
  m_shownLength = 0;
}

// One write for the whole line, so that a terminal never shows half of it.
void ProgressLine::Write(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), m_out);
  std::fflush(m_out);
}
