#include <locale.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "platform/system_error.h"
#include "report/translation.h"

namespace {

// The player's locale for the system's words, where the launcher asked for
// it and the system has that locale; else the C locale's English.
locale_t g_playersLocale = nullptr;

// `text` with its first letter in lower case, as the player's locale lowers
// it (Cyrillic too), or as ASCII does in the C locale.
std::string WithLowerInitial(std::string text) {
  if (text.empty()) return text;
  if (g_playersLocale == nullptr) {
    text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
  }
  const locale_t previous = uselocale(g_playersLocale);
  std::mbstate_t state{};
  wchar_t first = 0;
  const size_t length = std::mbrtowc(&first, text.data(), text.size(), &state);
  char lowered[MB_LEN_MAX];
  std::mbstate_t loweredState{};
  const size_t loweredLength = std::wcrtomb(lowered, std::towlower(first), &loweredState);
  if (length > 0 && length <= text.size() && loweredLength != static_cast<size_t>(-1))
    text.replace(0, length, lowered, loweredLength);
  uselocale(previous);
  return text;
}

}  // namespace

void UsePlayersLanguageForSystemErrors() {
  if (g_playersLocale == nullptr) g_playersLocale = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "", nullptr);
}

std::string SystemErrorSuffix(int errorNumber) {
  const std::string text =
      WithLowerInitial(g_playersLocale ? strerror_l(errorNumber, g_playersLocale) : std::strerror(errorNumber));
  return Translated(" (error %s: %s)", {std::to_string(errorNumber), text});
}

bool IsNoSuchFileError(int errorNumber) { return errorNumber == ENOENT; }

int FileExistsError() { return EEXIST; }

bool IsFolderPermissionError(int errorNumber) { return errorNumber == EACCES; }
