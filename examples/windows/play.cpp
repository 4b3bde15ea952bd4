// A tiny "game": it shows which data files it finds, so the mod's files can be
// seen in place while it runs.
#include "example_game.h"

int wmain(int argc, wchar_t** argv) {
  const std::wstring here = ProgramDirectory();
  std::string report = OptionsLine("game", argc, argv);
  report += "  [game] textures: " + FirstLine(here + L"data\\textures.txt") + "\n";
  report += "  [game] shaders:  " + FirstLine(here + L"data\\shaders.txt") + "\n";
  report += "  [game] config:   " + FirstLine(here + L"settings.ini") + "\n";
  Show(report);
  WaitForPlayerIfAlone();
  return 0;
}
