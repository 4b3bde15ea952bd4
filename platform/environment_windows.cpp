#include <windows.h>

#include "platform/environment.h"
#include "platform/wide_text_windows.h"

// The wide call, since getenv gives the values in the ANSI code page, which
// cannot hold every name a path may have.
bool EnvironmentValue(const std::string& name, std::string& value) {
  const std::wstring wideName = WideFromUtf8(name);
  std::wstring buffer(64, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    // An empty value gives 0 as well, without an error.
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
    // Too small, the call gives the size it needs, the final null included.
    if (length < buffer.size()) {
      buffer.resize(length);
      value = Utf8FromWide(buffer);
      return true;
    }
    buffer.resize(length);
  }
}
