#pragma once

#include <string>

// The language the user chose for the system's texts, as a tag the toolkit
// knows ("de_DE", "zh_CN"), where the platform keeps one setting for it:
// the display language on Windows. Empty on Linux, where the environment
// says it (LC_ALL, LC_MESSAGES, LANG, LANGUAGE) and the toolkit reads that.
std::string DisplayLanguage();
