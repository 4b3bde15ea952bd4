#include "platform/message_inserts_windows.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

namespace {

// Words that tie an insert to the sentence; without the insert they dangle.
// English, as the texts of most players' systems and of Wine are; in other
// languages the word stays, which reads no worse than the bare gap.
bool IsLinkingWord(const std::wstring& word) {
  static const wchar_t* const kWords[] = {L"at", L"by", L"for", L"from", L"in", L"into", L"of", L"on", L"to", L"with"};
  return std::any_of(std::begin(kWords), std::end(kWords),
                     [&word](const wchar_t* linking) { return _wcsicmp(word.c_str(), linking) == 0; });
}

// The length of the insert at `at` ("%1", "%12", "%1!s!"); 0 when none
// starts there.
size_t InsertLength(const std::wstring& text, size_t at) {
  if (text[at] != L'%' || at + 1 >= text.size() || text[at + 1] < L'1' || text[at + 1] > L'9') return 0;
  size_t end = at + 2;
  if (end < text.size() && iswdigit(text[end])) ++end;
  if (end < text.size() && text[end] == L'!') {
    const size_t close = text.find(L'!', end + 1);
    if (close != std::wstring::npos) end = close + 1;
  }
  return end - at;
}

bool IsClosingQuote(wchar_t c) { return wcschr(L"'\"\u2019\u201D\u00BB", c) != nullptr && c != 0; }

// Removes the insert at [begin, end) from `text` with what goes with it;
// gives where to look for the next one.
size_t RemoveInsert(std::wstring& text, size_t begin, size_t end) {
  while (begin > 0 && !iswspace(text[begin - 1])) --begin;
  while (end < text.size() && IsClosingQuote(text[end])) ++end;
  if (begin >= 2 && text[begin - 1] == L' ') {
    const size_t wordBegin = text.find_last_of(L" \t\r\n", begin - 2) + 1;  // npos + 1 is 0
    if (IsLinkingWord(text.substr(wordBegin, begin - 1 - wordBegin))) begin = wordBegin;
  }
  if (begin > 0 && text[begin - 1] == L' ')
    --begin;
  else if (end < text.size() && text[end] == L' ')
    ++end;
  text.erase(begin, end - begin);
  return begin;
}

}  // namespace

std::wstring WithoutInserts(std::wstring text) {
  for (size_t at = 0; at < text.size();) {
    if (const size_t length = InsertLength(text, at))
      at = RemoveInsert(text, at, at + length);
    else
      ++at;
  }
  if (std::none_of(text.begin(), text.end(), [](wchar_t c) { return iswalnum(c); })) return {};
  return text;
}
