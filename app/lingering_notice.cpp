/*
 * Keeps quiet about programs still running until the delay has passed, then passes each new list
 * to a window or a terminal line. PutBackNow works by repeated calls: the first starts the clock,
 * later ones refresh the display and return its answer. WaitOver hides the display and clears the
 * clock.
 */
#include "app/lingering_notice.h"

#include <wx/app.h>

#include <cstdio>
#include <utility>

#include "app/lingering_text.h"
#include "app/lingering_window.h"
#include "app/progress_delay.h"
#include "app/terminal_line.h"
#include "platform/terminal.h"

namespace {

// The programs on standard error's terminal, in one line; Ctrl-C, which
// ends the wait, is the button.
class LingeringLine : public LingeringDisplay {
 public:
  explicit LingeringLine(std::string appName) : m_line(stderr), m_appName(std::move(appName)) {}
  void Show(const std::vector<RunningProgram>& programs) override {
    const int columns = StandardErrorColumns();
    m_line.Show(LingeringLineText(m_appName, programs, columns > 0 ? static_cast<size_t>(columns) : 0));
  }
  bool PutBackAsked() const override { return false; }
  void Hide() override { m_line.Clear(); }

 private:
  TerminalLine m_line;
  std::string m_appName;
};

std::unique_ptr<LingeringDisplay> LauncherDisplay(bool console) {
  if (!console) return std::make_unique<LingeringWindow>();
  if (StandardErrorColumns() == 0) return nullptr;
  return std::make_unique<LingeringLine>(wxTheApp->GetAppName().utf8_string());
}

}  // namespace

LingeringNotice::LingeringNotice(bool console) : LingeringNotice(LauncherDisplay(console), ProgressDelay()) {}

LingeringNotice::LingeringNotice(std::unique_ptr<LingeringDisplay> display, std::chrono::milliseconds delay)
    : m_display(std::move(display)), m_delay(delay) {}

LingeringNotice::~LingeringNotice() { WaitOver(); }

bool LingeringNotice::PutBackNow(const std::vector<RunningProgram>& programs) {
  if (!m_display) return false;
  const auto now = std::chrono::steady_clock::now();
  if (!m_since) m_since = now;
  // With a delay of 1000 ms, calls at 0 and 999 ms return false and one at 1000 ms shows the
  // programs.
  if (now - *m_since < m_delay) return false;
  m_display->Show(programs);
  m_shown = true;
  return m_display->PutBackAsked();
}

void LingeringNotice::WaitOver() {
  // m_shown is set only after a display was used, so m_display is not null here, and a second call
  // hides nothing twice.
  if (m_shown) m_display->Hide();
  m_shown = false;
  m_since.reset();
}
