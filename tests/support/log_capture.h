#pragma once

#include <wx/log.h>

#include <string>
#include <vector>

// Collects the error texts logged while it lives, instead of showing them.
class LogCapture : public wxLog {
 public:
  LogCapture() { m_previous = wxLog::SetActiveTarget(this); }
  ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

  const std::vector<std::string>& Errors() const { return m_errors; }

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override {
    if (level <= wxLOG_Warning) m_errors.push_back(message.utf8_string());
  }

 private:
  wxLog* m_previous = nullptr;
  std::vector<std::string> m_errors;
};
