#include "platform/display_probe.h"

#include <dlfcn.h>

// GDK is already loaded with the toolkit's GUI library; looking its functions
// up at run time spares a build dependency on the GTK headers. Opening the
// display through GDK (rather than gtk_init_check) keeps GTK uninitialised, so
// the toolkit's own start-up afterwards behaves exactly as without the probe.
bool DisplayAvailable() {
  using OpenDisplay = void* (*)(const char*);
  using CloseDisplay = void (*)(void*);
  auto open = reinterpret_cast<OpenDisplay>(dlsym(RTLD_DEFAULT, "gdk_display_open"));
  auto close = reinterpret_cast<CloseDisplay>(dlsym(RTLD_DEFAULT, "gdk_display_close"));
  if (!open || !close) return false;
  void* display = open(nullptr);
  if (!display) return false;
  close(display);
  return true;
}
