#pragma once

#include <string>
#include <vector>
#include <wx/log.h>
#include <wx/msgout.h>

// Shows the command line's usage and syntax errors at once, each in a message
// box titled "<name> message" with the information icon; tabs are kept.
class MessageBoxOutput : public wxMessageOutput {
 public:
  explicit MessageBoxOutput(const wxString& appName) : m_appName(appName) {}
  void Output(const wxString& text) override;

 private:
  wxString m_appName;
};

// Without a display: collects the run's messages and writes them to standard
// error when the log is flushed at the end, one per line as "<name>: <text>".
class ConsoleLog : public wxLog {
 public:
  explicit ConsoleLog(const wxString& appName) : m_appName(appName) {}
  ~ConsoleLog() override;
  void Flush() override;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;

 private:
  wxString m_appName;
  std::vector<wxString> m_pending;
};

// The application name with only its first letter upper-cased, as error
// titles show it ("vantor" gives "Vantor").
wxString TitleName(const wxString& appName);
