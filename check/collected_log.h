#pragma once

#include <wx/log.h>

#include <string>
#include <vector>

// Keeps the messages the launcher's own code logs (the very texts the
// launcher would show) so that vantor-check can print them where they belong.
class CollectedLog : public wxLog {
 public:
  CollectedLog() { m_previous = wxLog::SetActiveTarget(this); }
  ~CollectedLog() override { wxLog::SetActiveTarget(m_previous); }
  CollectedLog(const CollectedLog&) = delete;
  CollectedLog& operator=(const CollectedLog&) = delete;

  // The messages logged since the last call, oldest first.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(m_messages);
    return taken;
  }

  // The same as one text, the messages joined by "; ".
  std::string TakeJoined() {
    std::string text;
    for (const std::string& message : Take()) text += (text.empty() ? "" : "; ") + message;
    return text;
  }

 protected:
  void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override {
    m_messages.push_back(message.utf8_string());
  }

 private:
  wxLog* m_previous = nullptr;
  std::vector<std::string> m_messages;
};
