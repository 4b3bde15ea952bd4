#include "app/window_events.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/window.h>

namespace {

// The loop through which the toolkit dispatches while yielding. On Windows
// the toolkit's own takes the message the yield has seen by waiting for one
// without a time limit, should that message be gone by then; this one never
// waits.
class NonBlockingLoop : public wxGUIEventLoop {
 public:
  bool Dispatch() override { return DispatchTimeout(0) > 0; }
};

}  // namespace

// A loop is made active for the while: without one, yielding on Windows
// looks at the first message and dispatches none.
void TakeEvents() {
  NonBlockingLoop loop;
  wxEventLoopActivator active(&loop);
  wxTheApp->Yield(true);
}

void TakeDownAtOnce(wxWindow* window) {
  window->Hide();
  TakeEvents();
  window->Destroy();
  TakeEvents();
}
