/*
 * Cuts the text at its existing line breaks and wraps each piece on its own, taking off one
 * fitting line at a time at a point found by binary search over measured prefixes.
 */
#include "app/text_wrapping.h"

namespace {

// The longest prefix of `line` (at least one character) that fits.
size_t FittingLength(const wxString& line, int width, const TextMeasure& measure) {
  // Length 1 counts as fitting unmeasured, so the caller always gets on; the search relies on
  // longer prefixes never measuring narrower.
  size_t fits = 1, tooLong = line.length() + 1;
  while (tooLong - fits > 1) {
    const size_t middle = fits + (tooLong - fits) / 2;
    if (measure(line.Left(middle)) <= width)
      fits = middle;
    else
      tooLong = middle;
  }
  return fits;
}

// A space in the line's indentation is no place to break it.
bool BreaksAfterText(const wxString& line, size_t space) {
  // In a line of blanks alone the search gives npos, so no space qualifies.
  return space != wxString::npos && space > line.find_first_not_of(" \t");
}

void AppendWrappedLine(wxString line, int width, const TextMeasure& measure, wxString& wrapped) {
  while (line.length() > 1 && measure(line) > width) {
    const size_t fits = FittingLength(line, width, measure);
    // Looks one character past the fit: "abc def" with 3 fitting breaks at index 3, into "abc" and
    // "def".
    const size_t space = line.Left(fits + 1).find_last_of(' ');
    if (BreaksAfterText(line, space)) {
      wrapped += line.Left(space) + "\n";
      line = line.Mid(space + 1);
    } else {
      wrapped += line.Left(fits) + "\n";
      line = line.Mid(fits);
    }
  }
  wrapped += line;
}

}  // namespace

wxString WrapToWidth(const wxString& text, int width, const TextMeasure& measure) {
  wxString wrapped;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    AppendWrappedLine(text.substr(start, end == wxString::npos ? wxString::npos : end - start), width, measure,
                      wrapped);
    if (end == wxString::npos) break;
    wrapped += "\n";
    start = end + 1;
  }
  return wrapped;
}
