#pragma once

#include <wx/string.h>

#include <string>

// Every failure reaches the player through the run's error log: messages are
// collected while the launcher works and shown together when it ends. Any
// layer may report; this module depends on nothing of the launcher's own.

// The length of the valid UTF-8 sequence that starts at byte `at` of
// `text` (1 to 4), or 0 when none does there: overlong forms, UTF-16
// surrogates and values above U+10FFFF are not valid. Every text shown to
// people (messages, reports) is checked by this one rule.
size_t Utf8SequenceLength(const std::string& text, size_t at);

// How many bytes a UTF-8 sequence that starts with `lead` has (1 to 4),
// from the lead alone, for text that is only cut into pieces, not checked.
size_t Utf8LengthFromLead(unsigned char lead);

// Logs one error. The text is UTF-8; bytes that are not valid UTF-8 (a path
// written in another encoding, say) are shown escaped rather than dropped.
void ReportError(const std::string& utf8Text);

// How many errors ReportError has logged in this process so far.
int ReportedErrorCount();

// Logs what became of the session, to be shown below its errors: the game's
// files as they are now, and what the player can do. Not an error itself.
void ReportSessionOutcome(const std::string& utf8Text);

// The toolkit's own messages (the command-line parser's) quote arguments as
// they were converted: each byte that was not UTF-8 stands as a private-use
// character that shows as an unknown glyph. Gives the text with each of those
// written as \ooo, as ReportError writes stray bytes.
wxString WithStrayBytesEscaped(const wxString& text);
