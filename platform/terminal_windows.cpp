#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "platform/terminal.h"
#include "platform/wide_text_windows.h"
#include "report/report_error.h"

namespace {

// The console, when `stream` writes to one; null otherwise.
HANDLE ConsoleOf(DWORD stream) {
  const HANDLE handle = GetStdHandle(stream);
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// Hands a console the launcher's UTF-8 as the wide text it shows every
// letter of: through the C runtime, bytes go through a code page, and é,
// Cyrillic and CJK letters come out garbled. Whole lines at a time, and a
// letter cut between two writes waits for its last bytes. The colours of the
// text are escape sequences, which not every console reads (Wine's takes the
// mode that asks for them and shows them as text): they become the
// console's own text attributes instead.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : m_console(console) {
    CONSOLE_SCREEN_BUFFER_INFO info = {};
    if (GetConsoleScreenBufferInfo(console, &info)) m_plain = info.wAttributes;
  }

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    m_pending += static_cast<char>(c);
    if (c == '\n') WriteWhatIsWhole();
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    m_pending.append(text, static_cast<size_t>(count));
    if (m_pending.find('\n') != std::string::npos) WriteWhatIsWhole();
    return count;
  }
  int sync() override {
    WriteWhatIsWhole();
    return 0;
  }

 private:
  // Writes the pending text up to what is cut short at its end: a letter or
  // an escape sequence whose last bytes have not come yet.
  void WriteWhatIsWhole() {
    size_t at = 0;
    for (size_t escape; (escape = m_pending.find('\x1b', at)) != std::string::npos;) {
      const size_t end = m_pending.find('m', escape);
      if (end == std::string::npos) break;
      WriteText(m_pending.substr(at, escape - at));
      SetColour(m_pending.substr(escape + 1, end - escape - 1));
      at = end + 1;
    }
    const size_t escape = m_pending.find('\x1b', at);
    size_t whole = escape == std::string::npos ? WholeLetters(m_pending, at) : escape;
    WriteText(m_pending.substr(at, whole - at));
    m_pending.erase(0, whole);
  }

  // Where the last whole letter of `text` ends, from `from` on.
  static size_t WholeLetters(const std::string& text, size_t from) {
    size_t start = text.size();
    while (start > from && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
    if (start == from) return text.size();
    const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    return text.size() - (start - 1) < Utf8LengthFromLead(lead) ? start - 1 : text.size();
  }

  void WriteText(const std::string& text) {
    const std::wstring wide = WideFromUtf8(text);
    DWORD written = 0;
    if (!wide.empty()) WriteConsoleW(m_console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  }

  // What follows the escape up to its "m": "[32" green, "[33" yellow,
  // "[1;31" bright red, anything else ("[0") as before.
  void SetColour(const std::string& sequence) {
    const WORD background = m_plain & 0xF0;
    WORD attributes = m_plain;
    if (sequence == "[32") attributes = background | FOREGROUND_GREEN;
    if (sequence == "[33") attributes = background | FOREGROUND_RED | FOREGROUND_GREEN;
    if (sequence == "[1;31") attributes = background | FOREGROUND_RED | FOREGROUND_INTENSITY;
    SetConsoleTextAttribute(m_console, attributes);
  }

  HANDLE m_console;
  WORD m_plain = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
  std::string m_pending;
};

bool g_stdoutIsConsole = false;

}  // namespace

bool StandardOutputIsTerminal() { return g_stdoutIsConsole; }

// The buffers are never freed: the streams flush them at the very end of
// the program, after every other object has gone.
void UseUtf8Output() {
  SetConsoleOutputCP(CP_UTF8);
  if (const HANDLE console = ConsoleOf(STD_OUTPUT_HANDLE)) {
    std::cout.flush();
    std::cout.rdbuf(new ConsoleBuffer(console));
    g_stdoutIsConsole = true;
  }
  if (const HANDLE console = ConsoleOf(STD_ERROR_HANDLE)) {
    std::cerr.flush();
    std::cerr.rdbuf(new ConsoleBuffer(console));
  }
}

// vantor.exe is a GUI-subsystem program: it has no console of its own, and
// since it always has a display it never runs as a console program.
int StandardErrorColumns() { return 0; }
