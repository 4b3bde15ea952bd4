#include <gtest/gtest.h>
#include <windows.h>

#include "platform/system_error.h"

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

// The refusal the launcher decides itself reads as the system's own would.
TEST(WindowsSystemError, TheFileExistsIsErrorEighty) { EXPECT_EQ(FileExistsError(), ERROR_FILE_EXISTS); }

}  // namespace
