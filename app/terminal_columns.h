#pragma once

#include <cstddef>
#include <string>

// Widths of UTF-8 text as a terminal lays it out: one column a character,
// two for the wide characters of Chinese, Japanese and Korean.

size_t ColumnCount(const std::string& text);

// The longest start, or end, of `text` that fits in `columns`, never
// splitting a character.
std::string FirstColumns(const std::string& text, size_t columns);
std::string LastColumns(const std::string& text, size_t columns);
