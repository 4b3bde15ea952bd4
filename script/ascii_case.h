#pragma once

#include <string>

// Names as Windows, for which launcher scripts are written, matches them:
// without regard to the letter case of ASCII letters; every other byte as it
// is.

// `text` with its ASCII letters in lower case: the form in which two names
// the launcher takes for the same without regard to letter case are equal.
std::string FoldedAscii(std::string text);

// The order of FoldedAscii's results, without making them: each name lookup
// of a run makes a dozen of these comparisons.
bool LessIgnoringAsciiCase(const std::string& left, const std::string& right);
bool EqualIgnoringAsciiCase(const std::string& left, const std::string& right);
// The same order as a number: below 0 where `left` comes first, 0 where the
// two are equal, above 0 where `right` comes first.
int CompareIgnoringAsciiCase(const std::string& left, const std::string& right);
