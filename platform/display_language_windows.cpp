#include <windows.h>

#include <algorithm>

#include "platform/display_language.h"
#include "platform/wide_text_windows.h"

// Asked of the system itself: the toolkit asks only Windows 10 and later
// for the display language, and Windows 7 (and Wine, which says it is
// Windows 7) not at all.
std::string DisplayLanguage() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = L"";
  if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0)
    return "";
  std::string tag = Utf8FromWide(name);
  std::replace(tag.begin(), tag.end(), '-', '_');
  return tag;
}
