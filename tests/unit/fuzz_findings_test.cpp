// Cases the script fuzzer (fuzz/) turned up, kept so they stay fixed.
#include <gtest/gtest.h>
#include <wx/debug.h>

#include "report/report_error.h"
#include "tests/support/log_capture.h"

namespace {

int g_assertions = 0;

void CountAssertion(const wxString&, int, const wxString&, const wxString&, const wxString&) { ++g_assertions; }

}  // namespace

// A path with "too many .." is reported with the bytes the player wrote; ones
// shaped like UTF-8 but not valid UTF-8 used to trip a wxWidgets assertion,
// which without a display ended the launcher.
TEST(FuzzFindings, BytesThatOnlyLookLikeUtf8AreShownEscaped) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"a\xc0\xaf"
       "b",
       "a\\300\\257b"},                                                                  // overlong "/"
      {"\xe0\x80\xaf", "\\340\\200\\257"},                                               // overlong, three bytes
      {"\xf0\x80\x80\xaf", "\\360\\200\\200\\257"},                                      // overlong, four bytes
      {"\xed\xa0\x80", "\\355\\240\\200"},                                               // UTF-16 surrogate
      {"\xf4\x90\x80\x80", "\\364\\220\\200\\200"},                                      // above U+10FFFF
      {"\xf8\x88\x80\x80\x80", "\\370\\210\\200\\200\\200"},                             // five-byte form
      {"\xc2\x80\xed\x9f\xbf\xf4\x8f\xbf\xbf", "\xc2\x80\xed\x9f\xbf\xf4\x8f\xbf\xbf"},  // valid edges
  };
  wxAssertHandler_t previous = wxSetAssertHandler(CountAssertion);
  g_assertions = 0;
  for (const auto& c : cases) {
    LogCapture log;
    ReportError(c.text);
    ASSERT_EQ(log.Errors().size(), 1u) << c.shown;
    EXPECT_EQ(log.Errors()[0], c.shown);
  }
  wxSetAssertHandler(previous);
  EXPECT_EQ(g_assertions, 0);
}
