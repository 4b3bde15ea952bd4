#include "report/report_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/system_error.h"
#include "tests/support/log_capture.h"

TEST(SystemErrorSuffix, NamesTheNumberAndTheLowerCasedText) {
  EXPECT_EQ(SystemErrorSuffix(ENOENT), " (error 2: no such file or directory)");
  EXPECT_EQ(SystemErrorSuffix(EEXIST), " (error 17: file exists)");
}

TEST(ReportError, KeepsBytesThatAreNotUtf8Visible) {
  LogCapture log;
  ReportError("can't open file 'caf\xe9.xml'");
  ReportError("The path '..\\x\\caf\xc3\xa9' contains too many \"..\"!");
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_EQ(log.Errors()[0], "can't open file 'caf\\351.xml'");
  EXPECT_EQ(log.Errors()[1], "The path '..\\x\\caf\xc3\xa9' contains too many \"..\"!");
}

namespace {

// The parser's messages carry a stray byte B as the character U+100000 + B.
TEST(WithStrayBytesEscaped, WritesKeptBytesAsTheLaunchersOwnMessagesDo) {
  wxString parsed = "Unexpected parameter '";
  parsed += wxUniChar(0x1000FF);
  parsed += wxUniChar(0x100080);
  parsed += wxString::FromUTF8("caf\xc3\xa9'");
  EXPECT_EQ(WithStrayBytesEscaped(parsed).utf8_string(), "Unexpected parameter '\\377\\200caf\xc3\xa9'");
  EXPECT_EQ(WithStrayBytesEscaped("tab\there").utf8_string(), "tab\there");
}

}  // namespace
