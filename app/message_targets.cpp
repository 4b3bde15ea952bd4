#include "app/message_targets.h"

#include <cstdio>
#include <wx/msgdlg.h>

void MessageBoxOutput::Output(const wxString& text) {
  wxMessageBox(text, m_appName + " message", wxOK | wxICON_INFORMATION);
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

wxString TitleName(const wxString& appName) {
  if (appName.empty()) return appName;
  return appName.Left(1).Upper() + appName.Mid(1);
}
