#include <gtest/gtest.h>
#include <windows.h>

#include "platform/message_inserts_windows.h"
#include "platform/system_error.h"
#include "platform/wide_text_windows.h"

namespace {

TEST(WindowsSystemError, NamesTheNumberAndTheSystemsWordsInLowerCaseOnOneLine) {
  for (const int error : {ERROR_FILE_EXISTS, ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND}) {
    const std::string suffix = SystemErrorSuffix(error);
    SCOPED_TRACE(suffix);
    const std::string head = " (error " + std::to_string(error) + ": ";
    ASSERT_EQ(suffix.compare(0, head.size(), head), 0);
    ASSERT_GT(suffix.size(), head.size() + 1);
    EXPECT_TRUE(islower(static_cast<unsigned char>(suffix[head.size()])));
    EXPECT_EQ(suffix.back(), ')');
    EXPECT_EQ(suffix.find_first_of("\r\n"), std::string::npos);
    EXPECT_NE(suffix[suffix.size() - 2], ' ');
  }
  EXPECT_EQ(SystemErrorSuffix(0x2FFFFFFF), " (error 805306367: unknown error)");
}

TEST(WindowsSystemError, NoSuchFileCoversAMissingFileAndAMissingDirectory) {
  EXPECT_TRUE(IsNoSuchFileError(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(IsNoSuchFileError(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(IsNoSuchFileError(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(IsNoSuchFileError(0));
}

// The system's texts with inserts, as Windows (English) and Wine word them,
// and a few shapes beside: each insert goes with what only served it.
TEST(WindowsSystemError, InsertsAreLeftOutWithWhatServesThem) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Bad EXE format for %1.\r\n", "Bad EXE format.\r\n"},
      {"Invalid EXE signature in %1.", "Invalid EXE signature."},
      {"EXE %1 is marked invalid.", "EXE is marked invalid."},
      {"Message 0x%1 not found in file %2.", "Message not found in file."},
      {"%1 is not a valid Win32 application.", "is not a valid Win32 application."},
      {"The operating system cannot run %1.", "The operating system cannot run."},
      {"Cannot run %1 in Win32 mode.", "Cannot run in Win32 mode."},
      {"The %1 application cannot be run in Win32 mode.", "The application cannot be run in Win32 mode."},
      {"This version of %1 is not compatible with the version of Windows you're running.",
       "This version is not compatible with the version of Windows you're running."},
      {"The file '%1' is in use by %2!s!.", "The file is in use."},
      {"%1 ist keine zul\xc3\xa4ssige Win32-Anwendung.", "ist keine zul\xc3\xa4ssige Win32-Anwendung."},
      {"Access denied.", "Access denied."},
      {"100% done, %0", "100% done, %0"},
      {"%1", ""},
      {"%1 %2.", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf8FromWide(WithoutInserts(WideFromUtf8(c.text))), c.expected);
  }
}

// No text of the system shows a bare insert, whichever error it is for; in
// English (Wine's words here) they read whole, an abbreviation kept.
TEST(WindowsSystemError, TheSystemsTextsShowNoInserts) {
  for (int error = 1; error < 16000; ++error) {
    const std::string suffix = SystemErrorSuffix(error);
    EXPECT_EQ(suffix.find('%'), std::string::npos) << suffix;
  }
  if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr)
    GTEST_SKIP() << "the words below are Wine's";
  const struct {
    int error;
    const char* expected;
  } cases[] = {
      {ERROR_BAD_EXE_FORMAT, " (error 193: bad EXE format.)"},
      {ERROR_INVALID_EXE_SIGNATURE, " (error 191: invalid EXE signature.)"},
      {ERROR_EXE_MARKED_INVALID, " (error 192: EXE is marked invalid.)"},
      {ERROR_INVALID_ORDINAL, " (error 182: invalid ordinal.)"},
      {ERROR_MR_MID_NOT_FOUND, " (error 317: message not found in file.)"},
      {ERROR_FILE_NOT_FOUND, " (error 2: file not found.)"},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemErrorSuffix(c.error), c.expected);
}

// The refusal the launcher decides itself reads as the system's own would.
TEST(WindowsSystemError, TheFileExistsIsErrorEighty) { EXPECT_EQ(FileExistsError(), ERROR_FILE_EXISTS); }

}  // namespace
