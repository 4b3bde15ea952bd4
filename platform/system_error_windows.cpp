#include <windows.h>

#include "platform/message_inserts_windows.h"
#include "platform/system_error.h"
#include "platform/wide_text_windows.h"
#include "report/translation.h"

namespace {

// The system's words for `errorNumber` in the user's language, without the
// line break the system ends them with and without the inserts some hold
// ("Bad EXE format for %1."), whose values the caller never has; empty when
// it has none.
std::wstring SystemText(DWORD errorNumber) {
  wchar_t* buffer = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  const DWORD length = FormatMessageW(flags, nullptr, errorNumber, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer ? buffer : L"", length);
  LocalFree(buffer);
  text = WithoutInserts(text);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  return text;
}

}  // namespace

std::string SystemErrorSuffix(int errorNumber) {
  std::wstring text = SystemText(static_cast<DWORD>(errorNumber));
  if (text.empty()) text = L"unknown error";
  // The system's own lower-casing, so that a first letter outside ASCII is
  // lowered as the user's language wants; an abbreviation ("EXE") stays.
  if (text.size() < 2 || !IsCharUpperW(text[1])) CharLowerBuffW(&text[0], 1);
  return Translated(" (error %s: %s)", {std::to_string(errorNumber), Utf8FromWide(text)});
}

// The system gives its words in the user's language already.
void UsePlayersLanguageForSystemErrors() {}

bool IsNoSuchFileError(int errorNumber) {
  return errorNumber == ERROR_FILE_NOT_FOUND || errorNumber == ERROR_PATH_NOT_FOUND;
}

int FileExistsError() { return ERROR_FILE_EXISTS; }

bool IsFolderPermissionError(int) { return false; }
