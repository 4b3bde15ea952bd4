/*
 * Has wx create VantorApp and enters through RunLauncherProcess, whose result is the exit code.
 */
#include "app/arguments.h"
#include "app/vantor_app.h"

wxIMPLEMENT_APP_NO_MAIN(VantorApp);

int main(int argc, char** argv) { return RunLauncherProcess(argc, argv); }
