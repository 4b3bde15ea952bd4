#include <dlfcn.h>

#include "platform/display_probe.h"

// GDK is already loaded with the toolkit's GUI library; looking its function
// up at run time spares a build dependency on the GTK headers. Opening the
// display through GDK (rather than gtk_init_check) keeps GTK uninitialised,
// so it takes no argument out of the command line.
//
// The connection is deliberately kept: it becomes GDK's default display,
// which GTK then uses instead of opening a second one. Closing it here would
// leave a display server that has no other client (a bare Xvfb or X session)
// free to reset at that moment and refuse the connection GTK makes next.
bool DisplayAvailable() {
  using OpenDisplay = void* (*)(const char*);
  auto open = reinterpret_cast<OpenDisplay>(dlsym(RTLD_DEFAULT, "gdk_display_open"));
  return open != nullptr && open(nullptr) != nullptr;
}
