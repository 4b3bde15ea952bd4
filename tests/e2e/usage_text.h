#pragma once

// The launcher's usage text, byte for byte, as the player sees it.
inline const char kUsage[] =
    "Korvalis command line launcher\n"
    "Usage: vantor [-h] [-f <str>] [-m <str>] [-p <str>]\n"
    "  -h      \tDisplay this help message\n"
    "  -f:<str>\tUse XML script file\n"
    "  -m:<str>\tMode\n"
    "  -p:<str>\tOptions to pass to game\n"
    "  -- <command>\tRun the command instead of the mode's program\n";
