#include "platform/long_names.h"

bool FileSystemMatchesNames() { return false; }

void UseLongNames(SplitPath&) {}
