#include "report/report_error.h"

#include <wx/log.h>
#include <wx/string.h>

#include <cstdio>

namespace {

// Whether `second` may follow `lead` in a sequence: rules out overlong forms,
// UTF-16 surrogates and values above U+10FFFF, which wxString refuses.
bool SecondByteAllowed(unsigned char lead, unsigned char second) {
  if (lead == 0xE0) return second >= 0xA0;
  if (lead == 0xED) return second <= 0x9F;
  if (lead == 0xF0) return second >= 0x90;
  if (lead == 0xF4) return second <= 0x8F;
  return true;
}

// Valid UTF-8 is kept as it is; each stray byte becomes a visible \ooo, the
// byte a Linux file name holds. On Windows no file name holds one: a stray
// byte there only comes from a script whose encoding is not declared, and
// the replacement character shows that better than its number.
wxString ShowableText(const std::string& bytes) {
  std::string showable;
  for (size_t at = 0; at < bytes.size();) {
    if (size_t length = Utf8SequenceLength(bytes, at)) {
      showable.append(bytes, at, length);
      at += length;
      continue;
    }
#ifdef _WIN32
    showable += "\xEF\xBF\xBD";
    ++at;
#else
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\%03o", static_cast<unsigned char>(bytes[at++]));
    showable += escaped;
#endif
  }
  return wxString::FromUTF8(showable);
}

// Where the byte-keeping argument conversion puts byte B: U+100000 + B.
const wxUint32 kFirstKeptByte = 0x100000;

void AppendEscaped(unsigned char byte, wxString& text) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
  text += escaped;
}

}  // namespace

size_t Utf8LengthFromLead(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

size_t Utf8SequenceLength(const std::string& text, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  const size_t length = lead < 0x80                      ? 1
                        : (lead >= 0xC2 && lead <= 0xDF) ? 2
                        : (lead >> 4) == 0xE             ? 3
                        : (lead >= 0xF0 && lead <= 0xF4) ? 4
                                                         : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  if (length > 1 && !SecondByteAllowed(lead, static_cast<unsigned char>(text[at + 1]))) return 0;
  return length;
}

wxString WithStrayBytesEscaped(const wxString& text) {
  wxString shown;
  for (wxUniChar c : text) {
    const wxUint32 code = c.GetValue();
    if (code >= kFirstKeptByte && code <= kFirstKeptByte + 0xFF)
      AppendEscaped(static_cast<unsigned char>(code - kFirstKeptByte), shown);
    else
      shown += c;
  }
  return shown;
}

namespace {
int g_reportedErrors = 0;
}  // namespace

void ReportError(const std::string& utf8Text) {
  ++g_reportedErrors;
  wxLogError("%s", ShowableText(utf8Text));
}

int ReportedErrorCount() { return g_reportedErrors; }

void ReportSessionOutcome(const std::string& utf8Text) { wxLogMessage("%s", ShowableText(utf8Text)); }
