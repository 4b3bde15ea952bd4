#pragma once

#include <string>

// The launcher keeps every text, paths included, as UTF-8; the system's wide
// ("W") calls take UTF-16. Bytes that are not UTF-8 become U+FFFD.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
