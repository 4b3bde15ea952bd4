#include "platform/embedded_dtd.h"

#include <gtest/gtest.h>

#include <string>

#include "script/xml_parsing.h"
#include "tests/support/printed_output.h"
#include "tests/support/temp_dir.h"

namespace {

std::string AsText(const EmbeddedBytes& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data), bytes.size);
}

TEST(EmbeddedDtd, CarriesTheDtdFileByteForByte) {
  EmbeddedBytes bytes;
  ASSERT_TRUE(FindLauncherDtd(bytes));
  EXPECT_EQ(bytes.size, 495u);
  EXPECT_EQ(AsText(bytes), ReadFile(VANTOR_SOURCE_DIR "/resources/launcher.dtd"));
}

TEST(EmbeddedDtd, ParsesAsADtd) {
  EmbeddedBytes bytes;
  ASSERT_TRUE(FindLauncherDtd(bytes));
  DtdPointer dtd = ParseDtd(bytes.data, bytes.size);
  ASSERT_NE(dtd, nullptr);
  EXPECT_NE(xmlGetDtdElementDesc(dtd.get(), reinterpret_cast<const xmlChar*>("launcherscript")), nullptr);
}

TEST(ParseDtd, RefusesTextThatIsNotAWellFormedDtdSilently) {
  TempDir dir;
  for (const std::string text : {"not a DTD", "<!ELEMENT a (b>", "<launcherscript/>"}) {
    SCOPED_TRACE(text);
    PrintedOutput output(dir / "printed.txt");
    DtdPointer dtd = ParseDtd(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    EXPECT_EQ(output.Text(), "");
    EXPECT_EQ(dtd, nullptr);
  }
}

}  // namespace
