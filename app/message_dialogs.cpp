#include "app/message_dialogs.h"

#include <wx/arrstr.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>

#include "app/text_wrapping.h"
#include "report/translation.h"

namespace {

// Wide enough for a sentence and a path, as the stock boxes are, yet never
// more than the screen leaves once the icon, margins and frame are counted.
const int kPreferredTextWidth = 560;
const int kBorder = 12;
const int kFrameAllowance = 48;

wxRect ScreenArea() { return wxDisplay(0u).GetClientArea(); }

int TextWidth(const wxBitmap& icon) {
  const int room = ScreenArea().width - icon.GetWidth() - 3 * kBorder - kFrameAllowance;
  return std::max(1, std::min(kPreferredTextWidth, room));
}

wxBitmap IconBitmap(MessageIcon icon) {
  return wxArtProvider::GetBitmap(icon == MessageIcon::error ? wxART_ERROR : wxART_INFORMATION, wxART_MESSAGE_BOX);
}

// Tabs as the label shows them, at every eighth column. Only text holding
// tabs is set in a fixed-width font, where this spacing is exact.
wxString TabsExpanded(const wxString& line) {
  wxString expanded;
  for (const wxUniChar c : line) {
    if (c == '\t')
      expanded.append(8 - expanded.length() % 8, ' ');
    else
      expanded += c;
  }
  return expanded;
}

// The room `line` (no line break) takes in `label`'s font. Measured line by
// line: Windows measures a line break and a tab as glyphs, not as layout.
wxSize LineExtent(const wxWindow* label, const wxString& line) {
  return line.empty() ? wxSize(0, label->GetCharHeight()) : label->GetTextExtent(TabsExpanded(line));
}

wxSize LinesExtent(const wxWindow* label, const wxString& text) {
  wxSize extent;
  for (const wxString& line : wxSplit(text, '\n', '\0')) {
    const wxSize lineExtent = LineExtent(label, line);
    extent.x = std::max(extent.x, lineExtent.x);
    extent.y += lineExtent.y;
  }
  return extent;
}

// A label holding `text` wrapped to `width`. A text taller than `maxHeight`
// goes into a scrolling text view instead, which wraps it to the same width.
wxWindow* WrappedText(wxWindow* parent, const wxString& text, int width, int maxHeight) {
  auto* label = new wxStaticText(parent, wxID_ANY, wxString());
  if (text.Contains("\t")) label->SetFont(wxFontInfo(label->GetFont().GetPointSize()).Family(wxFONTFAMILY_TELETYPE));
  // A piece longer in characters than the width in pixels cannot fit; this
  // spares measuring whole kilobytes of a long name.
  const TextMeasure measure = [label, width](const wxString& piece) {
    return static_cast<int>(piece.length()) > width ? width + 1 : LineExtent(label, piece).x;
  };
  const wxString wrapped = WrapToWidth(text, width, measure);
  // GTK would wrap the label again at a width of its own choosing; given the
  // room the lines take (and a pixel to spare for rounding), it keeps them.
  const wxSize lines = LinesExtent(label, wrapped);
  if (lines.y <= maxHeight) {
    label->SetLabelText(wrapped);
    label->SetMinSize(wxSize(lines.x + 2, lines.y));
    return label;
  }
  const wxFont font = label->GetFont();
  label->Destroy();
  auto* view = new wxTextCtrl(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_BESTWRAP | wxBORDER_NONE);
  view->SetFont(font);
  view->SetMinSize(wxSize(width + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, view), maxHeight));
  return view;
}

// The icon beside the text, as the stock boxes have it.
wxSizer* IconAndText(wxWindow* parent, MessageIcon icon, const wxString& text, int maxHeight) {
  const wxBitmap bitmap = IconBitmap(icon);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticBitmap(parent, wxID_ANY, bitmap), 0, wxRIGHT, kBorder);
  row->Add(WrappedText(parent, text, TextWidth(bitmap), maxHeight), 1, wxEXPAND);
  return row;
}

// A blank line between messages shows where each wrapped one ends.
wxString ListedMessages(const std::vector<wxString>& messages) {
  wxString listed;
  for (const wxString& message : messages) listed += (listed.empty() ? "" : "\n\n") + message;
  return listed;
}

void FitAndCentre(wxDialog* dialog) {
  dialog->Fit();
  dialog->Centre();
}

// The frame the window manager adds is known only once the window is up: the
// dialog is fitted and centred again then, or the frame eats into its text.
void FitOnScreen(wxDialog* dialog) {
  dialog->SetMaxSize(ScreenArea().GetSize());
  FitAndCentre(dialog);
  dialog->Bind(wxEVT_SHOW, [dialog](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) dialog->CallAfter([dialog] { FitAndCentre(dialog); });
  });
}

// The button the player pressed keeps the focus, and with it Return, which
// would press it again: after Copy or Save, Return presses OK once more.
void BackToOk(wxButton* ok) {
  ok->SetDefault();
  ok->SetFocus();
}

}  // namespace

MessageDialog::MessageDialog(const wxString& title, const wxString& message, MessageIcon icon)
    : wxDialog(nullptr, wxID_ANY, title), m_message(message), m_icon(icon) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(IconAndText(this, icon, message, ScreenArea().height / 2), 1, wxEXPAND | wxALL, kBorder);
  column->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
  SetSizer(column);
  FitOnScreen(this);
}

MessageListDialog::MessageListDialog(const wxString& title, const std::vector<wxString>& messages)
    : wxDialog(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_messages(messages) {
  const int screenHeight = ScreenArea().height;
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(
      IconAndText(this, MessageIcon::error, m_messages.empty() ? wxString() : m_messages.back(), screenHeight / 4), 0,
      wxEXPAND | wxALL, kBorder);

  auto* details = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8(Translated("Details")));
  // The text view wraps inside words too, so no message is cut anywhere.
  auto* list = new wxTextCtrl(details->GetStaticBox(), wxID_ANY, ListedMessages(m_messages), wxDefaultPosition,
                              wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxTE_BESTWRAP);
  list->SetMinSize(wxSize(kPreferredTextWidth / 2, std::min(screenHeight / 3, 12 * list->GetCharHeight())));
  details->Add(list, 1, wxEXPAND);
  column->Add(details, 1, wxEXPAND | wxLEFT | wxRIGHT, kBorder);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* copy = new wxButton(this, wxID_COPY, wxString::FromUTF8(Translated("&Copy")));
  auto* save = new wxButton(this, wxID_SAVE, wxString::FromUTF8(Translated("&Save...")));
  auto* ok = new wxButton(this, wxID_OK);
  buttons->Add(copy, 0, wxRIGHT, kBorder / 2);
  buttons->Add(save);
  buttons->AddStretchSpacer();
  buttons->Add(ok);
  column->Add(buttons, 0, wxEXPAND | wxALL, kBorder);
  ok->SetDefault();
  ok->SetFocus();
  copy->Bind(wxEVT_BUTTON, [this, ok](wxCommandEvent&) {
    CopyMessages();
    BackToOk(ok);
  });
  save->Bind(wxEVT_BUTTON, [this, ok](wxCommandEvent&) {
    SaveMessages();
    BackToOk(ok);
  });

  SetSizer(column);
  FitOnScreen(this);
}

wxString MessageListDialog::AllMessages() const {
  wxString all;
  for (const wxString& message : m_messages) all += message + "\n";
  return all;
}

void MessageListDialog::CopyMessages() {
  wxClipboardLocker clipboard;
  if (!!clipboard) wxTheClipboard->SetData(new wxTextDataObject(AllMessages()));
}

// A failure here is told at once: the log that would collect it is the one
// being shown.
void MessageListDialog::SaveMessages() {
  wxFileDialog chooser(this, wxString::FromUTF8(Translated("Save messages")), wxString(), "messages.txt", "*",
                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (chooser.ShowModal() != wxID_OK) return;
  wxLogNull quiet;
  wxFFile file(chooser.GetPath(), "w");
  // Owned bytes: utf8_str() of a temporary points into the temporary.
  const std::string bytes = AllMessages().utf8_string();
  if (!file.IsOpened() || file.Write(bytes.data(), bytes.size()) != bytes.size() || !file.Close())
    MessageDialog(
        GetTitle(),
        wxString::FromUTF8(Translated("Couldn't save the messages to '%s'.", {chooser.GetPath().utf8_string()})),
        MessageIcon::error)
        .ShowModal();
}
