#include "app/message_targets.h"

#include <wx/app.h>

#include "app/message_dialogs.h"
#include "report/report_error.h"

void MessageBoxOutput::Output(const wxString& text) {
  MessageDialog(m_appName + " message", WithStrayBytesEscaped(text), MessageIcon::information).ShowModal();
}

void ConsoleOutput::Output(const wxString& text) { wxMessageOutputStderr::Output(WithStrayBytesEscaped(text)); }

DialogLog::~DialogLog() { Flush(); }

void DialogLog::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) {
  if (level <= wxLOG_Message) m_pending.push_back(message);
}

void DialogLog::Flush() {
  // Taken first: whatever is logged while a dialog is up waits for the next
  // flush instead of changing the dialog being shown.
  std::vector<wxString> messages;
  messages.swap(m_pending);
  const wxString title = wxTheApp->GetAppDisplayName() + " Error";
  if (messages.size() == 1)
    MessageDialog(title, messages.front(), MessageIcon::error).ShowModal();
  else if (messages.size() > 1)
    MessageListDialog(title, messages).ShowModal();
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
