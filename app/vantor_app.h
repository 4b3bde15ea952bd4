#pragma once

#include <wx/app.h>
#include <wx/cmdline.h>

#include <memory>
#include <optional>
#include <string>

#include "app/session_outcome.h"
#include "platform/held_record.h"
#include "platform/session_lock.h"
#include "platform/session_signals.h"
#include "script/mode_table.h"
#include "script/script_document.h"
#include "script/script_paths.h"
#include "staging/file_pair.h"
#include "staging/session_record.h"

class SessionWatch;

// The launcher: a toolkit application that opens no window of its own. Its
// whole work happens in OnInit (options, script, mode) and OnRun (staging,
// game, roll-back); messages are collected and shown once, at the very end.
class VantorApp : public wxApp {
 public:
  ~VantorApp() override;

  // Without a display the launcher runs as a console program instead of
  // failing: usage and messages then go to the standard streams.
  bool Initialize(int& argc, wxChar** argv) override;
  void CleanUp() override;

  bool OnInit() override;
  int OnRun() override;
  int OnExit() override;
  void OnInitCmdLine(wxCmdLineParser& parser) override;
  bool OnCmdLineParsed(wxCmdLineParser& parser) override;
  bool OnCmdLineHelp(wxCmdLineParser& parser) override;

 private:
  void SetUpMessageTargets();
  void ClearRunState();
  bool TakeSessionLock();
  // Stops start-up where a session of this game runs, or one was cut short
  // and is not put back yet.
  bool NoOtherSession();
  // What the session's record says of the run, its plan still empty.
  SessionRecord RecordOfThisSession();
  // Writes down the session before its first step; false, reported, when
  // it cannot.
  bool WriteSessionRecord(const SessionRecord& record);
  void RemoveSessionRecord();
  bool PlanTheSession(SessionPlan& plan, SessionWatch& watch);
  SessionEnd RunTheSession(const SessionPlan& plan, SessionWatch& watch, SessionSignals& signals);
  bool PlayTheGame(SessionSignals& signals);
  // `end` with the script and the directory a restore has to name.
  SessionEnd WithWhereToRestore(SessionEnd end) const;

  bool m_console = false;
  // Between OnInit and the first OnExit: the run state exists and libxml2 is
  // initialised.
  bool m_holdsRunState = false;

  ScriptDocument m_document;
  std::string m_scriptPath;
  std::optional<std::string> m_gameOptions;  // present whenever -p was given
  std::string m_mode;
  FileList m_moves;
  FileList m_copies;
  ModeTable m_modes;
  DiskNameCache m_diskNames;
  std::optional<ScriptDirectories> m_directories;  // from the end of start-up on
  std::string m_stateDirectory;
  std::string m_gameKey;
  // Held from start-up until the run state goes, after the last undo step.
  std::unique_ptr<SessionLock> m_sessionLock;
  // The session's record, from before its first step until the undo has put
  // everything back.
  HeldRecord m_record;
};
