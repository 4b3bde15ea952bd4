#pragma once

#include <wx/string.h>

#include <functional>

// Gives the pixel width a piece of text takes when drawn.
using TextMeasure = std::function<int(const wxString&)>;

// Breaks `text` into lines no wider than `width`: at a space where one falls
// in the line (the space is dropped), else inside a word, so that even a long
// name without separators fits. Existing line breaks and tabs are kept; a
// line that already fits is left as it is. Every line holds at least one
// character, so a width too small for any gives one character a line.
wxString WrapToWidth(const wxString& text, int width, const TextMeasure& measure);
