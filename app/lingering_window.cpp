#include "app/lingering_window.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <functional>
#include <utility>

#include "app/lingering_text.h"
#include "app/window_events.h"

namespace {

const int kBorder = 12;
const int kTextWidth = 440;

}  // namespace

// The window itself. Its title bar's close box does nothing: the button is
// the one way to stop waiting, so that no stray click pulls the files from
// under a program still using them.
class LingeringFrame : public wxFrame {
 public:
  LingeringFrame(const std::vector<RunningProgram>& programs, std::function<void()> onPutBack);
  void Present(const std::vector<RunningProgram>& programs);

 private:
  wxPanel* m_panel;
  wxStaticText* m_list;
};

LingeringFrame::LingeringFrame(const std::vector<RunningProgram>& programs, std::function<void()> onPutBack)
    : wxFrame(nullptr, wxID_ANY, wxTheApp->GetAppDisplayName(), wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
  m_panel = new wxPanel(this);
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* heading = new wxStaticText(m_panel, wxID_ANY, wxString::FromUTF8(LingeringHeading()));
  heading->SetFont(heading->GetFont().Bold());
  heading->Wrap(kTextWidth);
  column->Add(heading, 0, wxLEFT | wxRIGHT | wxTOP, kBorder);
  m_list = new wxStaticText(m_panel, wxID_ANY, "");
  column->Add(m_list, 0, wxLEFT | wxRIGHT | wxTOP, kBorder);
  auto* explanation = new wxStaticText(m_panel, wxID_ANY, wxString::FromUTF8(LingeringExplanation()));
  explanation->Wrap(kTextWidth);
  column->Add(explanation, 0, wxLEFT | wxRIGHT | wxTOP, kBorder);
  auto* putBack = new wxButton(m_panel, wxID_ANY, wxString::FromUTF8(PutBackNowLabel()));
  column->Add(putBack, 0, wxALIGN_RIGHT | wxALL, kBorder);
  Present(programs);
  m_panel->SetSizer(column);
  column->SetSizeHints(this);
  CentreOnScreen();
  putBack->Bind(wxEVT_BUTTON, [putBack, onPutBack = std::move(onPutBack)](wxCommandEvent&) {
    putBack->Disable();
    onPutBack();
  });
  Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) {
    if (event.CanVeto())
      event.Veto();
    else
      event.Skip();
  });
}

void LingeringFrame::Present(const std::vector<RunningProgram>& programs) {
  wxString list;
  for (const std::string& line : LingeringList(programs)) list += (list.empty() ? "" : "\n") + wxString::FromUTF8(line);
  // Text, not markup: a program's name may hold "&" or "<".
  if (m_list->GetLabelText() == list) return;
  m_list->SetLabelText(list);
  if (wxSizer* column = m_panel->GetSizer()) column->SetSizeHints(this);
}

LingeringWindow::~LingeringWindow() { Hide(); }

void LingeringWindow::Show(const std::vector<RunningProgram>& programs) {
  if (m_frame == nullptr) {
    m_frame = new LingeringFrame(programs, [this] { m_putBackAsked = true; });
    // The real game may be starting in front: the window must not take the
    // keyboard from it.
    m_frame->ShowWithoutActivating();
  } else {
    m_frame->Present(programs);
  }
  TakeEvents();
}

void LingeringWindow::Hide() {
  if (m_frame == nullptr) return;
  TakeDownAtOnce(m_frame);
  m_frame = nullptr;
}
