#pragma once

#include <map>
#include <string>
#include <vector>

// One message box or log dialog the player would have seen.
struct SeenDialog {
  bool isMessageBox = false;  // else the several-messages log dialog
  std::string title;
  std::string icon;               // message boxes: "error", "information", ...
  std::string message;            // message boxes: the whole text
  std::vector<std::string> rows;  // log dialogs: every message, oldest first
};

struct LaunchOutcome {
  int exitCode = -1;  // -1 when it did not exit normally
  int killedBy = 0;   // the signal that ended it, if any
  std::string out, err;
  std::vector<SeenDialog> dialogs;
};

struct Launch {
  std::vector<std::string> args;
  std::string cwd;                         // empty: the test's own
  std::map<std::string, std::string> env;  // added to the test's environment
  bool withDisplay = false;                // else run as on a machine without one
  int timeoutSeconds = 60;
  // When the tests run as root, run as nobody:nogroup instead, so that file
  // permissions bind the launcher as they bind a player.
  bool asPlayer = false;
  std::string program;  // another executable of the build (vantor-check); empty: the launcher
  // Deletes `cwd` once the launcher's process is in it, as when another
  // program removes the directory a player started the launcher from.
  bool cwdRemoved = false;
};

// A launcher started and not yet waited for.
struct RunningLauncher {
  int pid = -1;
  std::string outputDir;  // owned by the run; removed by FinishLauncher
  int timeoutSeconds = 60;
};

// Starts the launcher as a player would. With a display it is the build whose
// dialogs are recorded instead of shown.
RunningLauncher StartLauncher(const Launch& launch);
// Waits for it to end (killing it after its timeout) and collects what it said.
LaunchOutcome FinishLauncher(const RunningLauncher& running);
// Both at once.
LaunchOutcome RunLauncher(const Launch& launch);

// The last line of a session that went wrong, as the launcher writes it
// without a display: what became of the game's files.
const char kNotStartedLine[] = "vantor: The game was not started, and its files are as they were before.\n";
// The same after a stop asked for while the files were going in place.
const char kCancelledLine[] =
    "vantor: You cancelled the session: the game was not started, and its files are as they were before.\n";
const char kRanLine[] = "vantor: The game ran, and its files are now as they were before the session.\n";

// True when the tests were given a display (DISPLAY set and usable).
bool HaveDisplay();

// Makes everything below `path` belong to the user a Launch with asPlayer
// runs as, as a player's own files do. Does nothing unless the tests run as
// root.
void GiveToPlayer(const std::string& path);

// Where the runs of this test process keep their session records, unless a
// Launch's `env` sets XDG_STATE_HOME.
std::string RecordsDirectory();

// The programs under test are those of this build, or, where the
// environment's VANTOR_TEST_PROGRAMS names another build directory (the
// sanitized one), that build's: the launcher, vantor-check and the launcher
// that records its dialogs. The fake game is always this build's.
bool ProgramsOfAnotherBuild();

// Path of the fake game built beside the tests.
std::string FakeGamePath();
// Path of the launcher as players get it.
std::string LauncherPath();

// The player's language for a launcher about to start: English (LANG=C,
// nothing else asking for a language) unless the test's own environment
// says otherwise, with the build's catalogs at hand.
void SpeakEnglishUnlessTold();
// Path of vantor-check beside it.
std::string CheckPath();

// What a shell command prints, or "" when it fails.
std::string CommandOutput(const std::string& command);
