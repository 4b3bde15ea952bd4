#include "platform/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "tests/support/temp_dir.h"

namespace {

std::string Text(const FileContent& content) { return std::string(content.bytes.get(), content.size); }

}  // namespace

TEST(ReadWholeFile, ReadsToTheEndWhateverTheReportedSize) {
  TempDir dir;
  const std::string large(300000, 'x');
  WriteFile(dir / "large", large);
  WriteFile(dir / "empty", "");
  FileContent content;
  EXPECT_TRUE(ReadWholeFile(dir / "large", content).Succeeded());
  EXPECT_EQ(Text(content), large);
  EXPECT_TRUE(ReadWholeFile(dir / "empty", content).Succeeded());
  EXPECT_EQ(content.size, 0u);
  // The kernel reports a size of 0 for files under /proc.
  EXPECT_TRUE(ReadWholeFile("/proc/self/status", content).Succeeded());
  EXPECT_NE(Text(content).find("Name:"), std::string::npos);
}

TEST(ReadWholeFile, TurnsAwayWhatIsNotARegularFileWithoutWaiting) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  const struct {
    std::string path;
    int openError;
    bool isDirectory, isNotRegular;
  } cases[] = {
      {dir.Path(), EISDIR, true, false},
      {dir / "fifo", EINVAL, false, true},
      {dir / "missing", ENOENT, false, false},
  };
  for (const auto& c : cases) {
    FileContent content;
    const FileReadOutcome read = ReadWholeFile(c.path, content);
    EXPECT_EQ(read.openError, c.openError) << c.path;
    EXPECT_EQ(read.readError, 0) << c.path;
    EXPECT_EQ(read.isDirectory, c.isDirectory) << c.path;
    EXPECT_EQ(read.isNotRegular, c.isNotRegular) << c.path;
    EXPECT_EQ(content.size, 0u) << c.path;
  }
}
