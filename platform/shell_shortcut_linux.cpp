#include "platform/shell_shortcut.h"

bool ShortcutTarget(const std::string&, std::string&) { return false; }
