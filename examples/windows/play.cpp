// A tiny "game": it shows which data files it finds, so the mod's files can be
// seen in place while it runs.
#include <cstdio>

#include "example_game.h"

int wmain(int argc, wchar_t** argv) {
  const std::wstring here = ProgramDirectory();
  PrintOptions("game", argc, argv);
  std::printf("  [game] textures: %s\n", FirstLine(here + L"data\\textures.txt").c_str());
  std::printf("  [game] shaders:  %s\n", FirstLine(here + L"data\\shaders.txt").c_str());
  std::printf("  [game] config:   %s\n", FirstLine(here + L"settings.ini").c_str());
  WaitForPlayerIfAlone();
  return 0;
}
