#include "report/translation.h"

#include <wx/translation.h>

#include <cctype>

namespace {

std::string Utf8(const wxString& text) { return text.utf8_string(); }

// The value a "%N$s" at `at` names, with `at` moved past it; false when the
// text there is no such placeholder.
bool ReadPositional(const std::string& text, size_t& at, size_t& index) {
  size_t end = at;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  if (end == at || end - at > 3 || text.compare(end, 2, "$s") != 0) return false;
  index = std::stoul(text.substr(at, end - at)) - 1;
  at = end + 2;
  return true;
}

}  // namespace

std::string Translated(const char* english) { return Utf8(wxGetTranslation(wxString::FromUTF8(english))); }

std::string Translated(const char* english, const std::vector<std::string>& values) {
  return FilledIn(Translated(english), values);
}

std::string TranslatedPlural(const char* singular, const char* plural, unsigned long count,
                             const std::vector<std::string>& values) {
  return FilledIn(Utf8(wxGetTranslation(wxString::FromUTF8(singular), wxString::FromUTF8(plural), count)), values);
}

std::string FilledIn(const std::string& text, const std::vector<std::string>& values) {
  std::string filled;
  size_t next = 0;
  for (size_t at = 0; at < text.size();) {
    if (text[at] != '%' || at + 1 == text.size()) {
      filled += text[at++];
      continue;
    }
    size_t index = 0;
    size_t after = at + 1;
    if (text[after] == '%') {
      filled += '%';
      at += 2;
    } else if (text[after] == 's') {
      if (next < values.size()) filled += values[next++];
      at += 2;
    } else if (ReadPositional(text, after, index)) {
      if (index < values.size()) filled += values[index];
      at = after;
    } else {
      filled += text[at++];
    }
  }
  return filled;
}
