// The Windows conversion of the code pages scripts may be saved in, at the
// edge of the parser's chunks (tests/unit/xml_encodings_test.cpp reads
// whole scripts on both platforms).
#include <gtest/gtest.h>
#include <libxml/encoding.h>

#include <string>

namespace {

// Handed the first byte of a two-byte letter last, the conversion leaves it
// for the next chunk, where it arrives with its second byte.
TEST(XmlEncodings, ALetterSplitAcrossChunksWaitsForItsSecondByte) {
  xmlCharEncodingHandler* handler = xmlFindCharEncodingHandler("shift_jis");
  ASSERT_NE(handler, nullptr);
  const unsigned char bytes[] = {'a', 0x93, 0xfa, 0x95};
  unsigned char out[64];
  int outLength = sizeof out;
  int inLength = sizeof bytes;
  EXPECT_GE(handler->input(out, &outLength, bytes, &inLength), 0);
  EXPECT_EQ(inLength, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(outLength)), "a\xe6\x97\xa5");

  const unsigned char rest[] = {0x95, 0x5c};
  outLength = sizeof out;
  inLength = sizeof rest;
  EXPECT_GE(handler->input(out, &outLength, rest, &inLength), 0);
  EXPECT_EQ(inLength, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(outLength)), "\xe8\xa1\xa8");
}

}  // namespace
