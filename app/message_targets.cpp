#include "app/message_targets.h"

#include <wx/app.h>

#include "app/message_dialogs.h"
#include "report/report_error.h"
#include "report/translation.h"

void MessageBoxOutput::Output(const wxString& text) {
  const std::string title = Translated("%s message", {m_appName.utf8_string()});
  MessageDialog(wxString::FromUTF8(title), WithStrayBytesEscaped(text), MessageIcon::information).ShowModal();
}

void ConsoleOutput::Output(const wxString& text) { wxMessageOutputStderr::Output(WithStrayBytesEscaped(text)); }

DialogLog::~DialogLog() { Flush(); }

void DialogLog::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) {
  if (level < wxLOG_Message)
    m_pending.push_back(message);
  else if (level == wxLOG_Message)
    m_notes.push_back(message);
}

void DialogLog::Flush() {
  // Taken first: whatever is logged while a dialog is up waits for the next
  // flush instead of changing the dialog being shown.
  std::vector<wxString> messages, notes;
  messages.swap(m_pending);
  notes.swap(m_notes);
  const wxString title = wxString::FromUTF8(Translated("%s Error", {wxTheApp->GetAppDisplayName().utf8_string()}));
  // A note stands below the errors: in the one box, after a blank line; in
  // the list, last, where it is also the one shown on top.
  if (messages.size() == 1) {
    wxString text = messages.front();
    for (const wxString& note : notes) text += "\n\n" + note;
    MessageDialog(title, text, MessageIcon::error).ShowModal();
  } else if (messages.size() > 1) {
    messages.insert(messages.end(), notes.begin(), notes.end());
    MessageListDialog(title, messages).ShowModal();
  } else if (!notes.empty()) {
    // Alone, a note tells how a session the player stopped ended: no error.
    wxString text = notes.front();
    for (size_t i = 1; i < notes.size(); ++i) text += "\n\n" + notes[i];
    MessageDialog(wxTheApp->GetAppDisplayName(), text, MessageIcon::information).ShowModal();
  }
  wxLog::Flush();
}

ConsoleLog::~ConsoleLog() { Flush(); }

void ConsoleLog::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) {
  if (level <= wxLOG_Message) m_pending.push_back(message);
}

void ConsoleLog::Flush() {
  for (const wxString& message : m_pending)
    std::fprintf(stderr, "%s: %s\n", m_appName.utf8_str().data(), message.utf8_str().data());
  std::fflush(stderr);
  m_pending.clear();
  wxLog::Flush();
}

wxString WithCapitalInitial(const wxString& appName) {
  if (appName.empty()) return appName;
  return appName.Left(1).Upper() + appName.Mid(1);
}
