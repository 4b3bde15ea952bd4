#include "app/session_watch.h"

#include <wx/app.h>

#include <cstdio>
#include <utility>

#include "app/progress_delay.h"
#include "app/progress_line.h"
#include "app/progress_window.h"
#include "platform/file_size.h"
#include "platform/terminal.h"
#include "staging/session_plan.h"

namespace {

// A step that moves at least this much data may take a while: the display is
// brought up to date, and drawn, before it starts, whenever it was last drawn.
const std::uint64_t kLongStepBytes = 16 << 20;

std::unique_ptr<ProgressDisplay> LauncherDisplay(bool console) {
  if (!console) return std::make_unique<ProgressWindow>();
  if (StandardErrorColumns() == 0) return nullptr;
  return std::make_unique<ProgressLine>(stderr, &StandardErrorColumns, wxTheApp->GetAppName().utf8_string());
}

WatchTiming LauncherTiming() {
  WatchTiming timing;
  timing.delay = ProgressDelay();
  return timing;
}

bool Undoes(StepKind kind) { return kind == StepKind::removeCopy || kind == StepKind::moveBack; }

}  // namespace

SessionWatch::SessionWatch(SessionSignals& signals, bool console)
    : SessionWatch(signals, LauncherDisplay(console), LauncherTiming()) {}

SessionWatch::SessionWatch(SessionSignals& signals, std::unique_ptr<ProgressDisplay> display, WatchTiming timing)
    : m_signals(signals), m_display(std::move(display)), m_timing(timing) {}

SessionWatch::~SessionWatch() { TakeDown(); }

void SessionWatch::BeforeStep(const StepStart& step) {
  if (!m_display) return;
  const WatchTiming::TimePoint now = m_timing.now();
  if (step.done == 0) BeginPass(step, now);
  if (!m_counting) m_unseen.emplace_back(step.kind, step.step);
  if (now < m_nextLook) return;
  Follow(step, now);
}

bool SessionWatch::StopRequested() { return m_stopAsked || m_signals.StopRequested(); }

void SessionWatch::AfterLook(const PlanningLook& look) {
  if (!m_display) return;
  const WatchTiming::TimePoint now = m_timing.now();
  if (m_state.pass != ProgressPass::planning) {
    m_state.pass = ProgressPass::planning;
    m_nextLook = now + m_timing.delay;
  }
  if (now < m_nextLook) return;
  m_state.done = look.done;
  m_state.total = look.total;
  m_state.path = look.path;
  if (m_shown && now < m_nextRefresh) return;
  Present(false);
}

bool SessionWatch::ApplyingEnded(bool applied) {
  // A click on Cancel during the last step counts as well.
  if (m_shown) {
    m_display->Show(m_state, Drawn::soon);
    if (m_display->StopAsked()) m_stopAsked = true;
  }
  TakeDown();
  return applied && !m_stopAsked;
}

void SessionWatch::BeginPass(const StepStart& step, WatchTiming::TimePoint now) {
  const ProgressPass pass = Undoes(step.kind) ? ProgressPass::undoing : ProgressPass::applying;
  // To the player, planning and applying are one piece of work: its clock
  // runs on, and a window that is up stays up.
  const bool goesOn = pass == ProgressPass::applying && m_state.pass == ProgressPass::planning;
  if (!goesOn) {
    TakeDown();
    m_nextLook = now + m_timing.delay;
  }
  m_state = ProgressState();
  m_state.pass = pass;
  m_stepBytes = 0;
  m_unseen.clear();
  m_counting = false;
}

// What the steps taken unseen moved or copied: a moved file's size the
// session's plan knows; a copy's, or a file's put back, is asked of the
// disk, once.
std::uint64_t SessionWatch::BytesDoneUnseen(const StepStart& current) const {
  std::uint64_t bytes = 0;
  for (const auto& [kind, step] : m_unseen) {
    if (step == nullptr || step == current.step) continue;
    std::uint64_t size = 0;
    if (kind == StepKind::move && step->sourceBefore)
      size = step->sourceBefore->size;
    else if (!EntrySize(
                 kind == StepKind::move || kind == StepKind::copy ? step->onDisk.destination : step->onDisk.source,
                 size))
      size = 0;
    bytes += size;
  }
  return bytes;
}

// Every step once the pass has run long enough: the bytes of the one before
// are counted, and the display is redrawn when it is due.
void SessionWatch::Follow(const StepStart& step, WatchTiming::TimePoint now) {
  if (!m_counting) {
    m_state.bytes = BytesDoneUnseen(step);
    m_unseen.clear();
    m_counting = true;
  }
  m_state.bytes += m_stepBytes;
  m_stepBytes = 0;
  m_state.size.reset();
  if (step.kind != StepKind::removeCopy && EntrySize(step.pair.source, m_stepBytes)) m_state.size = m_stepBytes;
  m_state.done = step.done;
  m_state.total = step.total;
  m_state.kind = step.kind;
  m_state.path = step.pair.destination;
  const bool longStep = m_stepBytes >= kLongStepBytes;
  if (m_shown && now < m_nextRefresh && !longStep) return;
  Present(longStep);
}

// Shows the state, drawn before the work goes on when the display first
// appears or `drawNow` asks, and takes a click on Cancel, which the undo
// does not offer.
void SessionWatch::Present(bool drawNow) {
  m_display->Show(m_state, !m_shown || drawNow ? Drawn::now : Drawn::soon);
  m_shown = true;
  m_nextLook = WatchTiming::TimePoint::min();
  m_nextRefresh = m_timing.now() + m_timing.refresh;
  if (m_state.pass != ProgressPass::undoing && m_display->StopAsked()) m_stopAsked = true;
}

void SessionWatch::TakeDown() {
  if (!m_shown) return;
  m_display->Hide();
  m_shown = false;
}
