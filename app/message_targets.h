#pragma once

#include <wx/log.h>
#include <wx/msgout.h>

#include <cstdio>
#include <string>
#include <vector>

// Shows the command line's usage and syntax errors at once, each in a message
// box titled "<name> message" with the information icon; tabs are kept and
// line up, and argument bytes that are not UTF-8 show as \ooo.
class MessageBoxOutput : public wxMessageOutput {
 public:
  explicit MessageBoxOutput(const wxString& appName) : m_appName(appName) {}
  void Output(const wxString& text) override;

 private:
  wxString m_appName;
};

// Without a display: the usage and syntax errors on a standard stream, with
// argument bytes that are not UTF-8 shown as \ooo, as in the launcher's own
// messages.
class ConsoleOutput : public wxMessageOutputStderr {
 public:
  explicit ConsoleOutput(FILE* stream) : wxMessageOutputStderr(stream) {}
  void Output(const wxString& text) override;
};

// With a display: collects the run's errors and shows them when the log is
// flushed at the end, under the title "<Name> Error": one in a message box,
// several in one dialog listing them all. Notes (what became of the session)
// are shown below the errors; alone, in a box titled "<Name>" with the
// information icon.
class DialogLog : public wxLog {
 public:
  ~DialogLog() override;
  void Flush() override;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;

 private:
  std::vector<wxString> m_pending;
  std::vector<wxString> m_notes;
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
wxString WithCapitalInitial(const wxString& appName);
