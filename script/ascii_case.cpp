#include "script/ascii_case.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

unsigned char AsciiLower(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Where two names first differ from `at` on, comparing eight bytes at a time:
// bytes that are equal are equal in any letter case. `common` is the length
// both names have.
size_t FirstDifference(const char* left, const char* right, size_t at, size_t common) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  for (; at + sizeof(std::uint64_t) <= common; at += sizeof(std::uint64_t)) {
    std::uint64_t l, r;
    std::memcpy(&l, left + at, sizeof l);
    std::memcpy(&r, right + at, sizeof r);
    // The lowest differing bit lies in the first differing byte.
    if (l != r) return at + static_cast<size_t>(__builtin_ctzll(l ^ r)) / 8;
  }
#endif
  while (at < common && left[at] == right[at]) ++at;
  return at;
}

}  // namespace

int CompareIgnoringAsciiCase(const std::string& left, const std::string& right) {
  const size_t common = std::min(left.size(), right.size());
  for (size_t at = FirstDifference(left.data(), right.data(), 0, common); at < common;
       at = FirstDifference(left.data(), right.data(), at + 1, common)) {
    const unsigned char l = AsciiLower(left[at]), r = AsciiLower(right[at]);
    if (l != r) return l < r ? -1 : 1;
  }
  return left.size() < right.size() ? -1 : left.size() > right.size() ? 1 : 0;
}

bool LessIgnoringAsciiCase(const std::string& left, const std::string& right) {
  return CompareIgnoringAsciiCase(left, right) < 0;
}

bool EqualIgnoringAsciiCase(const std::string& left, const std::string& right) {
  if (left.size() != right.size()) return false;
  for (size_t at = FirstDifference(left.data(), right.data(), 0, left.size()); at < left.size();
       at = FirstDifference(left.data(), right.data(), at + 1, left.size()))
    if (AsciiLower(left[at]) != AsciiLower(right[at])) return false;
  return true;
}

std::string FoldedAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(AsciiLower(c));
  return text;
}
