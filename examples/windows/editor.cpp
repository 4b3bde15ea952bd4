// The example game's second program, which the script's "edit" mode starts.
#include "example_game.h"

int wmain(int argc, wchar_t** argv) {
  Show(OptionsLine("editor", argc, argv));
  WaitForPlayerIfAlone();
  return 0;
}
