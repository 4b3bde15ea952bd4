#include "app/progress_line.h"

#include <utility>

ProgressLine::ProgressLine(FILE* out, std::function<int()> columns, std::string appName)
    : m_line(out), m_columns(std::move(columns)), m_appName(std::move(appName)) {}

void ProgressLine::Show(const ProgressState& state, Drawn) {
  const int columns = m_columns();
  m_line.Show(ProgressLineText(m_appName, state, columns > 0 ? static_cast<size_t>(columns) : 0));
}

void ProgressLine::Hide() { m_line.Clear(); }
