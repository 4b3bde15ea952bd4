#include "app/progress_window.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

#include "app/window_events.h"
#include "report/translation.h"

namespace {

const int kBorder = 12;
const int kLeastTextWidth = 440;
// How long the window may take to reach the screen (mapped by the display
// server, framed by the window manager, drawn), and to be redrawn, before the
// launcher goes on all the same.
const std::chrono::milliseconds kAppearingAllowance(500);
const std::chrono::milliseconds kRedrawingAllowance(100);

// A bar filled in proportion to the steps done. Drawn here rather than taken
// from the toolkit: the Windows build leaves its gauge out.
class ProgressBar : public wxWindow {
 public:
  ProgressBar(wxWindow* parent, int width) : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(width, 8)) {
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Draw(); });
  }

  void SetFraction(double fraction) {
    if (fraction == m_fraction) return;
    m_fraction = fraction;
    Refresh();
  }

 private:
  void Draw() {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    dc.SetBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    dc.DrawRectangle(0, 0, size.x, size.y);
    const int filled = static_cast<int>((size.x - 2) * m_fraction);
    if (filled <= 0) return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    dc.DrawRectangle(1, 1, filled, size.y - 2);
  }

  double m_fraction = 0;
};

wxStaticText* AddText(wxWindow* parent, wxSizer* column, int width, long style, int flags) {
  auto* text = new wxStaticText(parent, wxID_ANY, "", wxDefaultPosition, wxSize(width, -1), wxST_NO_AUTORESIZE | style);
  column->Add(text, 0, flags, kBorder);
  return text;
}

// Wide enough for every heading and for the longest counts in the player's
// language, which may run well past the English; a path is shortened instead.
int TextWidth(const wxWindow* window) {
  const wxFont bold = window->GetFont().Bold();
  ProgressState longest;
  longest.done = longest.total = 999999;
  longest.bytes = 1023ull << 30;
  int width = kLeastTextWidth;
  for (const ProgressPass pass : {ProgressPass::planning, ProgressPass::applying, ProgressPass::undoing}) {
    longest.pass = pass;
    int x = 0, y = 0;
    window->GetTextExtent(wxString::FromUTF8(ProgressHeading(pass)), &x, &y, nullptr, nullptr, &bold);
    width = std::max(width, x);
    width = std::max(width, window->GetTextExtent(wxString::FromUTF8(ProgressCounts(longest))).x);
  }
  return width;
}

}  // namespace

// The window itself. Closing it through its title bar counts as Cancel while
// Cancel can be clicked, and is refused otherwise; while undoing it has no
// Cancel.
class ProgressFrame : public wxFrame {
 public:
  // Shows `state` from the start, so that the window is laid out for its texts.
  ProgressFrame(const ProgressState& state, std::function<void()> onCancel);

  // Brings the texts, the bar and Cancel up to date.
  void Present(const ProgressState& state);

  // Takes events until the window has been drawn, or the allowance is spent.
  void WaitUntilDrawn(std::chrono::milliseconds allowance);

 private:
  void Cancel();

  std::function<void()> m_onCancel;
  wxPanel* m_panel;
  wxStaticText* m_heading;
  ProgressBar* m_bar;
  wxStaticText* m_counts;
  wxStaticText* m_step;
  wxButton* m_cancel;
  bool m_stopping = false;
  bool m_drawn = false;
};

ProgressFrame::ProgressFrame(const ProgressState& state, std::function<void()> onCancel)
    : wxFrame(nullptr, wxID_ANY, wxTheApp->GetAppDisplayName(), wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_onCancel(std::move(onCancel)) {
  m_panel = new wxPanel(this);
  auto* column = new wxBoxSizer(wxVERTICAL);
  const int width = TextWidth(m_panel);
  m_heading = AddText(m_panel, column, width, 0, wxLEFT | wxRIGHT | wxTOP);
  m_heading->SetFont(m_heading->GetFont().Bold());
  m_bar = new ProgressBar(m_panel, width);
  column->Add(m_bar, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kBorder);
  m_counts = AddText(m_panel, column, width, 0, wxLEFT | wxRIGHT | wxTOP);
  m_step = AddText(m_panel, column, width, wxST_ELLIPSIZE_MIDDLE, wxLEFT | wxRIGHT | wxTOP);
  m_cancel = new wxButton(m_panel, wxID_ANY, wxString::FromUTF8(Translated("Cancel")));
  column->Add(m_cancel, 0, wxALIGN_RIGHT | wxALL, kBorder);
  Present(state);
  m_panel->SetSizer(column);
  column->SetSizeHints(this);
  CentreOnScreen();

  m_cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); });
  // Escape is Cancel, as in every dialog, while Cancel can be clicked.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE) return event.Skip();
    if (m_cancel->IsShown() && m_cancel->IsEnabled()) Cancel();
  });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    if (!event.CanVeto()) return event.Skip();
    event.Veto();
    if (m_cancel->IsEnabled()) Cancel();
  });
  m_panel->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
    m_drawn = true;
    event.Skip();
  });
}

void ProgressFrame::Present(const ProgressState& state) {
  const bool stoppable = state.pass != ProgressPass::undoing;
  m_heading->SetLabel(wxString::FromUTF8(ProgressHeading(state.pass)));
  m_bar->SetFraction(state.total > 0 ? static_cast<double>(state.done) / state.total : 0);
  m_counts->SetLabel(wxString::FromUTF8(ProgressCounts(state)));
  // Text, not markup: a file name may hold "&" or "<".
  m_step->SetLabelText(wxString::FromUTF8(CurrentStep(state)));
  // The undo is never stopped: while it runs there is no Cancel to offer.
  m_cancel->Enable(stoppable && !m_stopping);
  if (m_cancel->IsShown() == stoppable) return;
  m_cancel->Show(stoppable);
  if (wxSizer* column = m_panel->GetSizer()) column->SetSizeHints(this);
}

void ProgressFrame::WaitUntilDrawn(std::chrono::milliseconds allowance) {
  // A minimised window is not drawn at all.
  if (IsIconized()) return TakeEvents();
  m_drawn = false;
  m_panel->Refresh();
  const auto giveUp = std::chrono::steady_clock::now() + allowance;
  for (TakeEvents(); !m_drawn && std::chrono::steady_clock::now() < giveUp; TakeEvents()) wxMilliSleep(2);
  // What drawing the panel left to do: its children, the flush to the screen.
  TakeEvents();
}

// Applying stops before the next step, and the window goes with it: there
// is no time to say so.
void ProgressFrame::Cancel() {
  m_stopping = true;
  m_cancel->Disable();
  m_onCancel();
}

ProgressWindow::~ProgressWindow() { Hide(); }

void ProgressWindow::Show(const ProgressState& state, Drawn drawn) {
  const bool appearing = m_frame == nullptr;
  if (appearing) {
    m_frame = new ProgressFrame(state, [this] { m_stopAsked = true; });
    m_frame->Show();
  } else {
    m_frame->Present(state);
  }
  if (appearing)
    m_frame->WaitUntilDrawn(kAppearingAllowance);
  else if (drawn == Drawn::now)
    m_frame->WaitUntilDrawn(kRedrawingAllowance);
  else
    TakeEvents();
}

void ProgressWindow::Hide() {
  if (m_frame == nullptr) return;
  TakeDownAtOnce(m_frame);
  m_frame = nullptr;
}
