// Scripts in the code pages Windows editors save in: read as their text on
// Linux (libxml2 through iconv) and on Windows (the MinGW build of libxml2,
// which has no iconv, through the system's conversion), where this file is
// built into the Windows tests too.
#include <gtest/gtest.h>

#include <string>

#include "script/xml_parsing.h"
#include "script/xml_tree.h"

namespace {

// The text of the root element of `body` in a document declared `encoding`.
std::string RootText(const std::string& encoding, const std::string& body) {
  const std::string text = "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?><r>" + body + "</r>";
  const ScriptDocument document = ParseScriptText(text.data(), text.size());
  return document ? FirstChildText(RootElement(document.get())) : "<no document>";
}

TEST(XmlEncodings, EachCodePageIsReadAsItsText) {
  const struct {
    const char* encoding;
    const char* bytes;
    const char* utf8;
  } cases[] = {
      {"windows-1252", "caf\xe9 \x80", "caf\xc3\xa9 \xe2\x82\xac"},
      {"cp1252", "caf\xe9", "caf\xc3\xa9"},
      {"WINDOWS-1252", "caf\xe9", "caf\xc3\xa9"},
      {"windows-1250", "\x8a\xe8", "\xc5\xa0\xc4\x8d"},
      {"windows-1251", "\xcf\xf0\xe8\xe2\xe5\xf2", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"},
      {"cp1251", "\xcf", "\xd0\x9f"},
      {"windows-1253", "\xc1", "\xce\x91"},
      {"windows-1254", "\xfe", "\xc5\x9f"},
      {"windows-1255", "\xe0", "\xd7\x90"},
      {"windows-1256", "\xc7", "\xd8\xa7"},
      {"windows-1257", "\xe0", "\xc4\x85"},
      {"windows-1258", "\xe0", "\xc3\xa0"},
      // A second byte that is a backslash in ASCII stays part of its letter.
      {"shift_jis", "\x93\xfa\x96\x7b\x95\x5c", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xa1\xa8"},
      {"Shift_JIS", "\x93\xfa", "\xe6\x97\xa5"},
      {"gbk", "\xd6\xd0\xce\xc4", "\xe4\xb8\xad\xe6\x96\x87"},
      {"gb2312", "\xd6\xd0", "\xe4\xb8\xad"},
      {"big5", "\xa4\xa4\xa4\xe5", "\xe4\xb8\xad\xe6\x96\x87"},
      {"euc-kr", "\xc7\xd1\xb1\xb9", "\xed\x95\x9c\xea\xb5\xad"},
  };
  for (const auto& c : cases) EXPECT_EQ(RootText(c.encoding, c.bytes), c.utf8) << c.encoding;
}

// A long text crosses the parser's chunks at every alignment of its letters.
TEST(XmlEncodings, ALongTextIsReadWholeAcrossChunks) {
  for (const std::string lead : {"", "x"}) {
    std::string bytes = lead;
    std::string utf8 = lead;
    for (int i = 0; i < 20000; ++i) {
      bytes += "\x95\x5c\x93\xfa" + std::string(i % 7 == 0 ? "y" : "");
      utf8 += "\xe8\xa1\xa8\xe6\x97\xa5" + std::string(i % 7 == 0 ? "y" : "");
    }
    EXPECT_TRUE(RootText("shift_jis", bytes) == utf8) << "led by '" << lead << "'";
  }
}

// Nothing after bytes that are no text of the declared code page is read:
// libxml2 keeps what came before them from iconv (Linux), and the system's
// conversion refuses their whole chunk (Windows).
TEST(XmlEncodings, NothingAfterBytesOutsideTheCodePageIsRead) {
  const std::string text = RootText("shift_jis", std::string("ok \x81\x20 no", 7));
  EXPECT_TRUE(text == "ok " || text == "<no document>") << text;
}

}  // namespace
