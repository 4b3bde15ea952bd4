#include <libxml/encoding.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/xml_encodings.h"

namespace {

// How many of the first `length` bytes of `in` are whole characters of
// `codePage`: a lead byte whose second byte is still to come stays behind.
int WholeCharacters(UINT codePage, const unsigned char* in, int length) {
  int end = 0;
  while (end < length) {
    const int size = IsDBCSLeadByteEx(codePage, in[end]) ? 2 : 1;
    if (end + size > length) break;
    end += size;
  }
  return end;
}

// libxml2's conversion of text in `codePage` to UTF-8, by the system's own
// tables (the MinGW build of libxml2 has no iconv). It converts what fits,
// in whole characters, and tells libxml2 how much it took; the rest comes
// again with the next chunk. libxml2 passes no user data, hence one
// instance per code page.
template <UINT codePage>
int ToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  // A byte, or a pair of them, is at most one UTF-16 unit of the basic
  // plane in these code pages: three bytes of UTF-8.
  const int room = *outlen;
  const int length = WholeCharacters(codePage, in, std::min(*inlen, room / 3));
  *inlen = length;
  *outlen = 0;
  if (length == 0) return 0;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  const int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(in), length,
                                        wide.data(), length);
  // -2: the bytes are no text of this code page.
  if (units == 0) return -2;
  *outlen = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, reinterpret_cast<char*>(out), room, nullptr, nullptr);
  return *outlen > 0 ? *outlen : -2;
}

struct CodePageEncoding {
  UINT codePage;
  const char* name;
  const char* otherName;  // or nullptr
  xmlCharEncodingInputFunc toUtf8;
};

const CodePageEncoding kEncodings[] = {
    {1250, "windows-1250", "cp1250", ToUtf8<1250>},
    {1251, "windows-1251", "cp1251", ToUtf8<1251>},
    {1252, "windows-1252", "cp1252", ToUtf8<1252>},
    {1253, "windows-1253", "cp1253", ToUtf8<1253>},
    {1254, "windows-1254", "cp1254", ToUtf8<1254>},
    {1255, "windows-1255", "cp1255", ToUtf8<1255>},
    {1256, "windows-1256", "cp1256", ToUtf8<1256>},
    {1257, "windows-1257", "cp1257", ToUtf8<1257>},
    {1258, "windows-1258", "cp1258", ToUtf8<1258>},
    {932, "shift_jis", nullptr, ToUtf8<932>},
    {936, "gbk", "gb2312", ToUtf8<936>},
    {949, "euc-kr", nullptr, ToUtf8<949>},
    {950, "big5", nullptr, ToUtf8<950>},
};

}  // namespace

// Only reading is needed: a script is never written back. libxml2 keeps the
// handlers until xmlCleanupParser, and finds them by name in any letter case.
void AddSystemEncodings() {
  for (const CodePageEncoding& encoding : kEncodings) {
    if (!IsValidCodePage(encoding.codePage) || xmlFindCharEncodingHandler(encoding.name) != nullptr) continue;
    xmlNewCharEncodingHandler(encoding.name, encoding.toUtf8, nullptr);
    if (encoding.otherName) xmlAddEncodingAlias(encoding.name, encoding.otherName);
  }
}
