#include <gtest/gtest.h>
#include <windows.h>

#include "platform/file_read.h"
#include "platform/system_error.h"
#include "tests/windows/windows_files.h"

namespace {

TEST(WindowsFileRead, ReadsAWholeFile) {
  TempFolder dir;
  const std::string text = "<launcherscript/>\r\n" + std::string(70000, ' ');
  WriteFileText(dir / "default.xml", text);
  FileContent content;
  ASSERT_TRUE(ReadWholeFile(dir / "default.xml", content).Succeeded());
  EXPECT_EQ(std::string(content.bytes.get(), content.size), text);
}

TEST(WindowsFileRead, RefusesWhatIsNoFileWithTheFittingError) {
  TempFolder dir;
  FileContent content;
  const FileReadOutcome directory = ReadWholeFile(dir.Path(), content);
  EXPECT_EQ(directory.openError, ERROR_ACCESS_DENIED);
  EXPECT_TRUE(directory.isDirectory);

  const FileReadOutcome device = ReadWholeFile("NUL", content);
  EXPECT_EQ(device.openError, ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(device.isNotRegular);
  EXPECT_FALSE(device.isDirectory);

  const FileReadOutcome missing = ReadWholeFile(dir / "default.xml", content);
  EXPECT_TRUE(IsNoSuchFileError(missing.openError));
  EXPECT_FALSE(missing.isDirectory || missing.isNotRegular);
  EXPECT_EQ(content.size, 0u);
}

}  // namespace
