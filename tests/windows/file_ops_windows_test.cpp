#include "platform/file_ops_windows.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <future>
#include <thread>

#include "platform/file_ops.h"
#include "platform/system_error.h"
#include "platform/wide_text_windows.h"
#include "tests/windows/windows_files.h"

namespace {

using Names = std::vector<std::string>;

FILETIME LastWriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

DWORD Attributes(const std::string& path) { return GetFileAttributesW(WideFromUtf8(path).c_str()); }

// `path` opened as a program that keeps it would, sharing reading and
// writing but not its deletion, until Release() or the object goes; with a
// time, a thread of its own releases it after that many milliseconds.
class HeldFile {
 public:
  explicit HeldFile(const std::string& path, DWORD releaseAfterMs = INFINITE)
      : m_handle(CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (releaseAfterMs != INFINITE)
      m_releaser = std::thread([this, releaseAfterMs] {
        Sleep(releaseAfterMs);
        Release();
      });
  }
  ~HeldFile() {
    if (m_releaser.joinable()) m_releaser.join();
    Release();
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  bool IsHeld() const { return m_handle != INVALID_HANDLE_VALUE; }
  void Release() {
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE m_handle;
  std::thread m_releaser;
};

// The system may say "already exists" (Wine: 183) or "the file exists" (80).
bool SaysItExists(int error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

TEST(WindowsFileOps, RenameNeverReplacesAnExistingFile) {
  TempFolder dir;
  WriteFileText(dir / "mod.ini", "mod");
  WriteFileText(dir / "game.ini", "game");
  EXPECT_PRED1(SaysItExists, SystemFileOps().RenameNoReplace(dir / "mod.ini", dir / "game.ini"));
  EXPECT_EQ(ReadFileText(dir / "mod.ini"), "mod");
  EXPECT_EQ(ReadFileText(dir / "game.ini"), "game");

  EXPECT_EQ(SystemFileOps().RenameNoReplace(dir / "mod.ini", dir / "free.ini"), 0);
  EXPECT_EQ(NamesIn(dir.Path()), (Names{"free.ini", "game.ini"}));
  EXPECT_EQ(ReadFileText(dir / "free.ini"), "mod");
}

// Both copies never replace, and leave no temporary file behind whether
// they succeed or fail.
TEST(WindowsFileOps, CopiesNeverReplaceAndLeaveNothingBehind) {
  for (const bool forMove : {false, true}) {
    SCOPED_TRACE(forMove ? "CopyForMove" : "CopyNoReplace");
    TempFolder dir;
    auto copy = [forMove](const std::string& from, const std::string& to) {
      return forMove ? SystemFileOps().CopyForMove(from, to) : SystemFileOps().CopyNoReplace(from, to);
    };
    const std::string data(300000, 'x');
    WriteFileText(dir / "mod.dat", data);
    WriteFileText(dir / "game.dat", "game");
    EXPECT_EQ(copy(dir / "mod.dat", dir / "game.dat"), ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadFileText(dir / "game.dat"), "game");
    EXPECT_TRUE(IsNoSuchFileError(copy(dir / "mod.dat", dir / "missing\\new.dat")));
    EXPECT_TRUE(IsNoSuchFileError(copy(dir / "absent.dat", dir / "new.dat")));
    EXPECT_EQ(NamesIn(dir.Path()), (Names{"game.dat", "mod.dat"}));

    EXPECT_EQ(copy(dir / "mod.dat", dir / "new.dat"), 0);
    EXPECT_EQ(ReadFileText(dir / "new.dat"), data);
    EXPECT_EQ(ReadFileText(dir / "mod.dat"), data);
    EXPECT_EQ(NamesIn(dir.Path()), (Names{"game.dat", "mod.dat", "new.dat"}));
  }
}

// A source the system cannot read (held open without sharing, here) fails
// the copy before anything appears under the destination's name.
TEST(WindowsFileOps, AFailedCopyLeavesNoPartialFile) {
  TempFolder dir;
  WriteFileText(dir / "mod.dat", std::string(100000, 'm'));
  HANDLE held = CreateFileW(WideFromUtf8(dir / "mod.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(SystemFileOps().CopyNoReplace(dir / "mod.dat", dir / "new.dat"), ERROR_SHARING_VIOLATION);
  CloseHandle(held);
  EXPECT_EQ(NamesIn(dir.Path()), (Names{"mod.dat"}));
}

TEST(WindowsFileOps, TheCopyOfAMoveKeepsTheLastWriteTimeAndAttributes) {
  TempFolder dir;
  WriteFileText(dir / "mod.dat", "mod");
  const FILETIME old = {0x5D8A0000, 0x01C0E3F4};  // in 2001
  HANDLE file = CreateFileW(WideFromUtf8(dir / "mod.dat").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  SetFileTime(file, nullptr, nullptr, &old);
  CloseHandle(file);
  SetFileAttributesW(WideFromUtf8(dir / "mod.dat").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);

  ASSERT_EQ(SystemFileOps().CopyForMove(dir / "mod.dat", dir / "moved.dat"), 0);
  const FILETIME copied = LastWriteTime(dir / "moved.dat");
  EXPECT_EQ(CompareFileTime(&old, &copied), 0);
  EXPECT_EQ(Attributes(dir / "moved.dat") & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
}

// Roll-back removes what staging made, a read-only copy included.
TEST(WindowsFileOps, RemovesFilesReadOnlyOnesIncluded) {
  TempFolder dir;
  WriteFileText(dir / "plain.dat", "p");
  WriteFileText(dir / "locked.dat", "l");
  SetFileAttributesW(WideFromUtf8(dir / "locked.dat").c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(SystemFileOps().Remove(dir / "plain.dat"), 0);
  EXPECT_EQ(SystemFileOps().Remove(dir / "locked.dat"), 0);
  EXPECT_EQ(NamesIn(dir.Path()), Names{});
  EXPECT_TRUE(IsNoSuchFileError(SystemFileOps().Remove(dir / "plain.dat")));
}

// A file another program holds for a moment is waited for: the removal or
// rename succeeds once it lets go, a read-only file's removal included.
TEST(WindowsFileOps, AFileInUseForAMomentIsWaitedFor) {
  const struct {
    const char* name;
    bool readOnly;
    bool rename;
  } cases[] = {
      {"removal", false, false},
      {"removal of a read-only file", true, false},
      {"rename", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    WriteFileText(dir / "staged.dat", "staged");
    if (c.readOnly) SetFileAttributesW(WideFromUtf8(dir / "staged.dat").c_str(), FILE_ATTRIBUTE_READONLY);
    const HeldFile held(dir / "staged.dat", 300);
    ASSERT_TRUE(held.IsHeld());
    if (c.rename) {
      EXPECT_EQ(SystemFileOps().RenameNoReplace(dir / "staged.dat", dir / "moved.dat"), 0);
      EXPECT_EQ(NamesIn(dir.Path()), (Names{"moved.dat"}));
    } else {
      EXPECT_EQ(SystemFileOps().Remove(dir / "staged.dat"), 0);
      EXPECT_EQ(NamesIn(dir.Path()), Names{});
    }
  }
}

// Held past the limit, a removal and a rename fail with the sharing
// violation, after having waited, and the file stays as it was, read-only
// still. (The two run side by side, to wait once.)
TEST(WindowsFileOps, AFileInUseForLongFailsAfterTheWait) {
  TempFolder dir;
  WriteFileText(dir / "staged.dat", "staged");
  SetFileAttributesW(WideFromUtf8(dir / "staged.dat").c_str(), FILE_ATTRIBUTE_READONLY);
  HeldFile held(dir / "staged.dat");
  ASSERT_TRUE(held.IsHeld());
  const ULONGLONG start = GetTickCount64();
  auto removal = std::async(std::launch::async, [&dir] { return SystemFileOps().Remove(dir / "staged.dat"); });
  EXPECT_EQ(SystemFileOps().RenameNoReplace(dir / "staged.dat", dir / "moved.dat"), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(removal.get(), ERROR_SHARING_VIOLATION);
  EXPECT_GE(GetTickCount64() - start, kInUseWaitMs / 2);
  held.Release();
  EXPECT_EQ(NamesIn(dir.Path()), (Names{"staged.dat"}));
  EXPECT_EQ(ReadFileText(dir / "staged.dat"), "staged");
  EXPECT_EQ(Attributes(dir / "staged.dat") & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

// A directory is refused at once: waiting would never make it a file.
TEST(WindowsFileOps, ADirectoryIsNotWaitedFor) {
  TempFolder dir;
  CreateDirectoryW(WideFromUtf8(dir / "folder").c_str(), nullptr);
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(SystemFileOps().Remove(dir / "folder"), ERROR_ACCESS_DENIED);
  // Any wait would have lasted kInUseWaitMs.
  EXPECT_LT(GetTickCount64() - start, kInUseWaitMs);
  EXPECT_EQ(NamesIn(dir.Path()), (Names{"folder"}));
}

}  // namespace
