#include "app/vantor_app.h"

#include "app/message_targets.h"
#include "launch/launch_game.h"
#include "platform/display_probe.h"
#include "platform/file_ops.h"
#include "platform/session_signals.h"
#include "script/launcher_script.h"
#include "staging/case_insensitive_file_ops.h"
#include "staging/staging_plan.h"
#include "staging/staging_steps.h"

VantorApp::~VantorApp() = default;

bool VantorApp::Initialize(int& argc, wxChar** argv) {
  m_console = !DisplayAvailable();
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
    delete wxMessageOutput::Set(new wxMessageOutputStderr(stderr));
  } else {
    SetAppDisplayName(TitleName(GetAppName()));
    delete wxMessageOutput::Set(new MessageBoxOutput(GetAppName()));
  }
}

void VantorApp::ClearRunState() {
  m_document.reset();
  m_gameOptionsGiven = false;
  m_gameOptions.clear();
  m_mode.clear();
  m_moves.clear();
  m_copies.clear();
  m_modes.clear();
}

bool VantorApp::OnInit() {
  ClearRunState();
  m_stateCreated = true;
  SetUpMessageTargets();
  InitXmlLibrary();

  if (!wxApp::OnInit()) {
    OnExit();
    return false;
  }
  return true;
}

int VantorApp::OnRun() {
  SessionSignals signals;
  ScriptDirectories directories(m_document.get(), m_diskNames);
  BuildStagingPlan(m_document.get(), directories, m_diskNames, m_moves, m_copies);
  StagingProgress progress;
  CaseInsensitiveFileOps files(SystemFileOps(), m_diskNames);
  if (ApplyStaging(m_moves, m_copies, progress, files, [&signals] { return signals.StopRequested(); }))
    LaunchGame(directories, m_modes, GameRequest{m_mode, m_gameOptionsGiven, m_gameOptions}, m_diskNames, signals);
  RollBackStaging(m_moves, m_copies, progress, files);
  return 0;
}

int VantorApp::OnExit() {
  if (m_stateCreated) {
    m_stateCreated = false;
    ClearRunState();
    ShutdownXmlLibrary();
  }
  return wxApp::OnExit();
}
