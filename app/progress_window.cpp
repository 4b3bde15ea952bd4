#include "app/progress_window.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <utility>

namespace {

const int kBorder = 12;
const int kTextWidth = 440;
// How long a window may take to reach the screen (mapped by the display
// server, and drawn) before the launcher goes on all the same.
const std::chrono::milliseconds kDrawingAllowance(500);

// Handles the events that have come in: the launcher runs no event loop of
// its own. With no loop running, the toolkit lends a temporary one; the log
// is held back meanwhile, so no message box comes up before the run's end.
void TakeEvents() { wxTheApp->Yield(true); }

wxStaticText* AddText(wxWindow* parent, wxSizer* column, long style, int flags) {
  auto* text =
      new wxStaticText(parent, wxID_ANY, "", wxDefaultPosition, wxSize(kTextWidth, -1), wxST_NO_AUTORESIZE | style);
  column->Add(text, 0, flags, kBorder);
  return text;
}

}  // namespace

// The window itself. Closing it through its title bar counts as Cancel while
// Cancel can be clicked, and is refused otherwise.
class ProgressFrame : public wxFrame {
 public:
  // Shows `state` from the start, so that the window is laid out for its texts.
  ProgressFrame(const ProgressState& state, std::function<void()> onCancel);

  // Brings the texts, the bar and Cancel up to date.
  void Present(const ProgressState& state);

  // Takes events until the window has been drawn (or the allowance is spent).
  void WaitUntilDrawn();

 private:
  void Cancel();

  std::function<void()> m_onCancel;
  wxPanel* m_panel;
  wxStaticText* m_heading;
  wxGauge* m_bar;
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
  m_heading = AddText(m_panel, column, 0, wxLEFT | wxRIGHT | wxTOP);
  m_heading->SetFont(m_heading->GetFont().Bold());
  m_bar = new wxGauge(m_panel, wxID_ANY, 1, wxDefaultPosition, wxSize(kTextWidth, -1));
  column->Add(m_bar, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kBorder);
  m_counts = AddText(m_panel, column, 0, wxLEFT | wxRIGHT | wxTOP);
  m_step = AddText(m_panel, column, wxST_ELLIPSIZE_MIDDLE, wxLEFT | wxRIGHT | wxTOP);
  m_cancel = new wxButton(m_panel, wxID_ANY, "Cancel");
  column->Add(m_cancel, 0, wxALIGN_RIGHT | wxALL, kBorder);
  Present(state);
  m_panel->SetSizer(column);
  column->SetSizeHints(this);
  CentreOnScreen();

  m_cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); });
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
  const bool applying = state.pass == ProgressPass::applying;
  m_heading->SetLabel(applying && m_stopping ? StoppingHeading() : ProgressHeading(state.pass));
  // The bar takes an int; a plan of more steps than that is shown to scale.
  const size_t scale = state.total / 1000000 + 1;
  m_bar->SetRange(static_cast<int>(state.total / scale));
  m_bar->SetValue(static_cast<int>(state.done / scale));
  m_counts->SetLabel(wxString::FromUTF8(ProgressCounts(state)));
  // Text, not markup: a file name may hold "&" or "<".
  m_step->SetLabelText(wxString::FromUTF8(CurrentStep(state)));
  m_cancel->Enable(applying && !m_stopping);
}

void ProgressFrame::WaitUntilDrawn() {
  m_drawn = false;
  m_panel->Refresh();
  const auto giveUp = std::chrono::steady_clock::now() + kDrawingAllowance;
  for (TakeEvents(); !m_drawn && std::chrono::steady_clock::now() < giveUp; TakeEvents()) wxMilliSleep(2);
  // What drawing the panel left to do: its children, the flush to the screen.
  TakeEvents();
}

void ProgressFrame::Cancel() {
  m_stopping = true;
  m_heading->SetLabel(StoppingHeading());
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
  if (appearing || drawn == Drawn::now)
    m_frame->WaitUntilDrawn();
  else
    TakeEvents();
}

void ProgressWindow::Hide() {
  if (m_frame == nullptr) return;
  // Hidden first: the toolkit leaves the last window of an application on
  // screen until it deletes it.
  m_frame->Hide();
  m_frame->Destroy();
  m_frame = nullptr;
  // Deletes the window (the toolkit does that when idle) and sends the
  // requests on to the display server: the window is gone from the screen
  // before anything else happens, the game's start above all.
  TakeEvents();
}
