#include "platform/display_language.h"

std::string DisplayLanguage() { return ""; }
