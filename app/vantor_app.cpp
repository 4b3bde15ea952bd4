#include "app/vantor_app.h"

#include <wx/msgout.h>

#include "app/arguments.h"
#include "app/command_line.h"
#include "app/lingering_notice.h"
#include "app/message_targets.h"
#include "app/players_language.h"
#include "app/session_outcome.h"
#include "app/session_watch.h"
#include "launch/launch_game.h"
#include "platform/directory_entries.h"
#include "platform/display_probe.h"
#include "platform/file_ops.h"
#include "platform/process.h"
#include "platform/session_signals.h"
#include "platform/state_directory.h"
#include "platform/system_error.h"
#include "report/report_error.h"
#include "report/restore_command.h"
#include "report/translation.h"
#include "script/launcher_script.h"
#include "script/written_files.h"
#include "script/xml_library.h"
#include "staging/file_steps.h"
#include "staging/session_records.h"
#include "staging/staging_plan.h"
#include "staging/staging_steps.h"

namespace {

void ReportAlreadyRunning(const std::string& game) {
  ReportError(
      Translated("A session of the game in '%s' is already running. Vantor starts no second one until it "
                 "has ended.",
                 {game}));
}

}  // namespace

VantorApp::~VantorApp() = default;

bool VantorApp::Initialize(int& argc, wxChar** argv) {
  m_console = !DisplayAvailable();
  // GTK's Initialize fails without a display; the console application's,
  // which wxApp builds on, sets up everything but the GUI.
  if (m_console) return wxAppConsole::Initialize(argc, argv);
  // GTK would take its own options (--display, --name, --class, "--", ...) out
  // of the command line; the launcher's parser must see every argument, so
  // GTK is shown the program name alone.
  int programOnlyCount = 1;
  wxChar* programOnly[] = {argv[0], nullptr};
  return wxApp::Initialize(programOnlyCount, programOnly);
}

void VantorApp::CleanUp() {
  if (m_console)
    wxAppConsole::CleanUp();
  else
    wxApp::CleanUp();
}

// Set here rather than in Initialize: the toolkit replaces the log target
// right after Initialize returns.
void VantorApp::SetUpMessageTargets() {
  if (m_console) {
    delete wxLog::SetActiveTarget(new ConsoleLog(GetAppName()));
    delete wxMessageOutput::Set(new ConsoleOutput(stderr));
  } else {
    SetAppDisplayName(WithCapitalInitial(GetAppName()));
    delete wxLog::SetActiveTarget(new DialogLog);
    delete wxMessageOutput::Set(new MessageBoxOutput(GetAppName()));
  }
}

void VantorApp::ClearRunState() {
  m_directories.reset();
  m_document.reset();
  m_scriptPath.clear();
  m_gameOptions.reset();
  m_mode.clear();
  m_moves.clear();
  m_copies.clear();
  m_modes.clear();
  m_sessionLock.reset();
}

bool VantorApp::OnInit() {
  ClearRunState();
  m_holdsRunState = true;
  // Before the command line is read: the usage and its errors are shown in
  // the player's language too.
  UsePlayersLanguage();
  SetUpMessageTargets();
  // The end of the user's session is the session watcher's to answer
  // (SessionSignals): the toolkit would close the progress window, which
  // refuses, and so hold up the log-off.
  Bind(wxEVT_QUERY_END_SESSION, [](wxCloseEvent&) {});
  Bind(wxEVT_END_SESSION, [](wxCloseEvent&) {});
  InitXmlLibrary();

  if (!wxApp::OnInit()) {
    // The toolkit calls OnExit only after an OnInit that succeeded; the state
    // and libxml2 are released either way.
    OnExit();
    return false;
  }
  return true;
}

int VantorApp::OnRun() {
  SessionSignals signals;
  SessionWatch watch(signals, m_console);
  SessionRecord record = RecordOfThisSession();
  SessionEnd end;
  if (PlanTheSession(record.plan, watch)) {
    // Nothing is touched that the record could not put back.
    if (!WriteSessionRecord(record)) return -1;
    end = RunTheSession(record.plan, watch, signals);
  } else {
    watch.ApplyingEnded(false);
  }
  // Stopped before the game, and not by a failure: the player's doing.
  end.cancelled = !end.gameRan && ReportedErrorCount() == 0 && (watch.CancelClicked() || watch.StoppedBySignal());
  // A session that went as planned needs no word; one that did not says
  // where it left the game. So does one the player cancelled with Cancel,
  // or with a signal at a terminal; a signal with a display up comes from
  // the desktop (a log-out), where a box would only stand in the way.
  const bool toldOfCancel = end.cancelled && (watch.CancelClicked() || m_console);
  if (ReportedErrorCount() > 0 || toldOfCancel) ReportSessionOutcome(SessionOutcomeText(WithWhereToRestore(end)));
  return 0;
}

// Looks at every file the script names, with the progress window up when
// that takes long; false when the player stopped it meanwhile.
bool VantorApp::PlanTheSession(SessionPlan& plan, SessionWatch& watch) {
  PlanningLooks looks(&watch, WrittenFileCount(m_document.get()));
  BuildStagingPlan(m_document.get(), *m_directories, m_diskNames, m_moves, m_copies, &looks);
  // The plan's pairs move into the session's steps.
  plan = PlanSession(std::move(m_moves), std::move(m_copies), m_diskNames, &looks);
  return looks.GoOn();
}

// Applies the plan, plays the game unless applying stopped, and puts
// everything back, the record going once nothing is left in place.
SessionEnd VantorApp::RunTheSession(const SessionPlan& plan, SessionWatch& watch, SessionSignals& signals) {
  SessionEnd end;
  StagingProgress progress;
  if (watch.ApplyingEnded(ApplyStaging(plan, progress, SystemFileOps(), &watch))) end.gameRan = PlayTheGame(signals);
  RollBackStaging(plan, progress, SystemFileOps(), &watch);
  end.left = progress;
  // What the undo left in place the record still holds, for vantor-check,
  // which can then tell the player that the undo stopped rather than that
  // the session was cut short. Without that line (the disk refused it too)
  // the record is whole all the same, so its failure goes unreported.
  if (progress.Nothing())
    RemoveSessionRecord();
  else
    m_record.Append(kUndoStoppedLine);
  return end;
}

// The game, or the player's own command, and whatever it starts: the
// session lasts until all of them have ended.
bool VantorApp::PlayTheGame(SessionSignals& signals) {
  LingeringNotice lingering(m_console);
  const GameRequest request{m_mode, m_gameOptions, PlayerCommand().command};
  return LaunchGame(*m_directories, m_modes, request, m_diskNames, signals, &lingering);
}

void VantorApp::RemoveSessionRecord() {
  const std::string path = m_record.Path();
  if (const int error = m_record.Remove()) ReportNotRemoved(path, error);
}

SessionRecord VantorApp::RecordOfThisSession() {
  SessionRecord record;
  record.script = m_scriptPath;
  record.mode = m_mode;
  if (CurrentDirectory(record.startDirectory) != 0) record.startDirectory.clear();
  record.gameDirectory = m_directories->Game();
  record.modDirectory = m_directories->ModIfUsed();
  record.started = StartTime();
  record.launcher = OwnProcessId();
  return record;
}

bool VantorApp::WriteSessionRecord(const SessionRecord& record) {
  const std::string path = NewRecordPath(m_stateDirectory, m_gameKey, record.started, record.launcher);
  const int error = m_record.Write(path, RecordText(record));
  if (error == 0) return true;
  ReportError(
      Translated("Couldn't write the record of this session to '%s'%s. Vantor writes down what a session "
                 "will do before it touches any file, so that a session cut short can be put back; nothing "
                 "was touched.",
                 {path, SystemErrorSuffix(error)}));
  return false;
}

SessionEnd VantorApp::WithWhereToRestore(SessionEnd end) const {
  end.checkProgram = CheckProgramWord();
  end.scriptPath = m_scriptPath;
  if (CurrentDirectory(end.startDirectory) != 0) end.startDirectory.clear();
  return end;
}

int VantorApp::OnExit() {
  if (m_holdsRunState) {
    m_holdsRunState = false;
    ClearRunState();
    ShutdownXmlLibrary();
  }
  return wxApp::OnExit();
}

void VantorApp::OnInitCmdLine(wxCmdLineParser& parser) { DescribeOptions(parser); }

bool VantorApp::OnCmdLineParsed(wxCmdLineParser& parser) {
  if (!CheckWorkingDirectory()) return false;
  const StartupOptions options = ReadStartupOptions(parser);
  if (!CheckPlayerCommand(parser, PlayerCommand())) return false;
  m_scriptPath = options.scriptPath;
  if (!LoadScript(options.scriptPath, m_document)) return false;
  BuildModeTable(m_document.get(), m_modes);
  m_mode = options.mode;
  if (!CheckMode(m_modes, m_mode, options.scriptPath)) return false;
  m_gameOptions = options.gameOptions;
  return TakeSessionLock();
}

// Two sessions of one game would stage over each other and each undo the
// other's files: the second stops before it touches anything.
bool VantorApp::TakeSessionLock() {
  m_directories.emplace(m_document.get(), m_diskNames);
  const int error = SessionStateDirectory(m_stateDirectory);
  if (error != 0) {
    const std::string where =
        m_stateDirectory.empty() ? Translated("the player's state directory") : Translated("'%s'", {m_stateDirectory});
    ReportError(
        Translated("Vantor keeps a record of each session in %s, so that a session cut short can be put back, "
                   "and cannot make that directory%s. Nothing was touched.",
                   {where, SystemErrorSuffix(error)}));
    return false;
  }
  m_gameKey = GameKey(m_directories->Game());
  m_sessionLock = std::make_unique<SessionLock>(m_stateDirectory, m_gameKey);
  switch (m_sessionLock->Get()) {
    case SessionLock::State::held:
      return NoOtherSession();
    case SessionLock::State::busy:
      break;
    case SessionLock::State::unavailable:
      ReportError(
          Translated("Vantor keeps a record of each session in '%s', so that a session cut short can be put "
                     "back, and cannot write there%s. Nothing was touched.",
                     {m_stateDirectory, SystemErrorSuffix(m_sessionLock->Error())}));
      return false;
  }
  ReportAlreadyRunning(m_directories->Game());
  return false;
}

bool VantorApp::NoOtherSession() {
  const std::vector<FoundRecord> records = RecordsOfGame(m_stateDirectory, m_gameKey);
  if (records.empty()) return true;
  const std::string& game = m_directories->Game();
  for (const FoundRecord& found : records)
    if (found.running) {
      // The launcher was stopped, but its game still plays.
      ReportAlreadyRunning(game);
      return false;
    }
  std::string here;
  const std::string restore = RestoreCommand(CheckProgramWord(), m_scriptPath);
  if (CurrentDirectory(here) == 0)
    ReportError(
        Translated("A session of the game in '%s' ended before it had put all its files back, so the game may "
                   "still be modded. Vantor starts no new session until they are back: run this in the "
                   "folder '%s':\n%s",
                   {game, here, restore}));
  else
    ReportError(
        Translated("A session of the game in '%s' ended before it had put all its files back, so the game may "
                   "still be modded. Vantor starts no new session until they are back: run this:\n%s",
                   {game, restore}));
  return false;
}

// Without a display, help is ordinary output: it goes to standard output,
// while syntax errors and their usage stay on standard error.
bool VantorApp::OnCmdLineHelp(wxCmdLineParser& parser) {
  if (m_console) delete wxMessageOutput::Set(new ConsoleOutput(stdout));
  return wxApp::OnCmdLineHelp(parser);
}
