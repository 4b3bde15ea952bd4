#include "platform/game_end_windows.h"

#include <set>
#include <vector>

#include "platform/session_wait_windows.h"

// The system tells every program in turn, and the launcher holds its own
// answer until the game has ended and the roll-back is done: were the game
// left to hear of the end from the system, it would hear only after that.
// So the launcher tells it first, and must do so in the time the system
// gives the launcher itself to answer.

namespace {

// Windows gives a program 5 seconds to answer at log-off (HungAppTimeout's
// default, and Wine's) before it counts as hung. The game gets 4 of them,
// the roll-back the last.
constexpr ULONGLONG kGameGraceMs = 4000;
// TerminateProcess only begins the end; it is over at once as a rule.
constexpr DWORD kTerminationWaitMs = 1000;
// A game ended by force ends as Wine's session end ends it, with 0.
constexpr UINT kForcedExitCode = 0;

struct GameWindows {
  std::set<DWORD> processIds;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectGameWindow(HWND window, LPARAM found) {
  GameWindows& game = *reinterpret_cast<GameWindows*>(found);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (game.processIds.count(processId) > 0) game.windows.push_back(window);
  return TRUE;
}

DWORD MillisecondsUntil(ULONGLONG deadline) {
  const ULONGLONG now = GetTickCount64();
  return now < deadline ? static_cast<DWORD>(deadline - now) : 0;
}

// Each answer is awaited until the deadline at most; a window whose thread
// does not take messages (a hung one) is passed by, as the system passes it.
// The answers are not read: the session ends whatever the game answers, the
// launcher having been told so.
void SendToEach(const std::vector<HWND>& windows, UINT message, WPARAM wParam, LPARAM lParam, ULONGLONG deadline) {
  for (HWND window : windows) {
    const DWORD left = MillisecondsUntil(deadline);
    if (left == 0) return;
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG, left, &answer);
  }
}

// The launcher is attached to the game's console only to learn its window;
// an event that reaches the console meanwhile is the game's, not a reason
// for the launcher to end.
BOOL WINAPI IgnoreConsoleEvent(DWORD) { return TRUE; }

// Closes the game's console as its close box would: Windows sends the game
// CTRL_CLOSE_EVENT and ends it once its handler returns; Wine ends the
// console's host and the game with it, without calling the handler. The
// launcher leaves the console before, or the close would end it too, and
// touches none it has itself: the game would share that one with it.
void CloseConsole(DWORD processId) {
  if (GetConsoleWindow() != nullptr) return;
  // Left in place: the launcher has no console of its own to hear from.
  SetConsoleCtrlHandler(IgnoreConsoleEvent, TRUE);
  if (!AttachConsole(processId)) return;  // a game with no console
  HWND console = GetConsoleWindow();
  FreeConsole();
  if (console != nullptr) PostMessageW(console, WM_CLOSE, 0, 0);
}

// How often the game's processes are looked at while they end.
constexpr DWORD kLookMs = 20;

// Whether every process of the game has ended by the deadline; the
// launcher's own window messages keep flowing meanwhile.
bool EndsBy(const GameProcesses& game, ULONGLONG deadline) {
  for (bool ignored = false;;) {
    if (game.AllEnded()) return true;
    const DWORD left = MillisecondsUntil(deadline);
    if (left == 0 || WaitForObjectOrStop(nullptr, ignored, left < kLookMs ? left : kLookMs) != 0) return false;
  }
}

}  // namespace

int EndGameWithTheSession(GameProcesses& game, LPARAM how) {
  const ULONGLONG deadline = GetTickCount64() + kGameGraceMs;
  GameWindows windows;
  for (const RunningProgram& program : game.Running()) windows.processIds.insert(static_cast<DWORD>(program.id));
  EnumWindows(CollectGameWindow, reinterpret_cast<LPARAM>(&windows));
  SendToEach(windows.windows, WM_QUERYENDSESSION, 0, how, deadline);
  SendToEach(windows.windows, WM_ENDSESSION, TRUE, how, deadline);
  for (DWORD processId : windows.processIds) CloseConsole(processId);
  if (EndsBy(game, deadline)) return 0;
  const int error = game.EndAll(kForcedExitCode);
  if (EndsBy(game, GetTickCount64() + kTerminationWaitMs)) return 0;
  return error != 0 ? error : WAIT_TIMEOUT;
}
