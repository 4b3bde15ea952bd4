#include "platform/file_ops_windows.h"

#include <windows.h>

#include <algorithm>

#include "platform/file_ops.h"
#include "platform/wide_text_windows.h"

namespace {

// Gives 0 or the calling thread's last error.
int Outcome(BOOL succeeded) { return succeeded ? 0 : static_cast<int>(GetLastError()); }

// Windows refuses to remove or rename a file while another process has it
// open without sharing its deletion: a helper the game left running, a virus
// scanner reading a file just written. That passes when the other side lets
// go, so such a failure is tried again, at first soon and then less often,
// for kInUseWaitMs before it counts.
constexpr DWORD kFirstPauseMs = 50;
constexpr DWORD kLongestPauseMs = 500;

// Whether `error`, from removing or renaming `path`, may pass by waiting.
// ERROR_ACCESS_DENIED is also how the system refuses a file whose deletion
// waits for its last handle, or a program or library still running from the
// file, and those pass; it is also what a lasting refusal gives (no right to
// change the folder), which the bounded wait merely delays. A directory
// never becomes removable as a file, so that refusal counts at once.
bool MayPass(int error, const std::wstring& path) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
  if (error != ERROR_ACCESS_DENIED) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Runs `attempt` (giving 0 or an error about `path`) until it succeeds, fails
// in a way that cannot pass, or kInUseWaitMs have been spent waiting; its
// last result.
template <typename Attempt>
int WhileInUse(const std::wstring& path, Attempt attempt) {
  int error = attempt();
  for (DWORD waited = 0, pause = kFirstPauseMs; error != 0 && waited < kInUseWaitMs && MayPass(error, path);) {
    pause = std::min(pause, kInUseWaitMs - waited);
    Sleep(pause);
    waited += pause;
    pause = std::min(pause * 2, kLongestPauseMs);
    error = attempt();
  }
  return error;
}

// A read-only file loses that attribute for the removal, as a file of a
// directory the player may write to is removable on other systems, and gets
// it back if it stays.
// One whose attribute cannot be cleared cannot be removed either: the
// system's refusal is given at once.
int Remove(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
                        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  if (readOnly && !SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY))
    return Outcome(DeleteFileW(path.c_str()));
  const int error = WhileInUse(path, [&path] { return Outcome(DeleteFileW(path.c_str())); });
  if (error != 0 && readOnly) SetFileAttributesW(path.c_str(), attributes);
  return error;
}

// MoveFileExW without replacing, waiting while `from` is in use.
int Rename(const std::wstring& from, const std::wstring& to) {
  return WhileInUse(from, [&] { return Outcome(MoveFileExW(from.c_str(), to.c_str(), 0)); });
}

// The directory part of `path` with its separator, or nothing for a bare
// name (which is then made in the current directory).
std::wstring DirectoryPrefix(const std::wstring& path) {
  const size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// Copies `from` to a new temporary file beside `to` and gives its path in
// `temp`; a name some other copy holds is skipped.
int CopyToTemporaryFile(const std::wstring& from, const std::wstring& to, DWORD flags, std::wstring& temp) {
  static unsigned counter = 0;
  const std::wstring prefix =
      DirectoryPrefix(to) + WideFromUtf8(kCopyTemporaryPrefix) + std::to_wstring(GetCurrentProcessId()) + L"-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = prefix + std::to_wstring(++counter);
    if (CopyFileExW(from.c_str(), temp.c_str(), nullptr, nullptr, nullptr, flags | COPY_FILE_FAIL_IF_EXISTS)) return 0;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return static_cast<int>(error);
  }
  return ERROR_FILE_EXISTS;
}

class WindowsFileOps : public FileOps {
 public:
  int RenameNoReplace(const std::string& from, const std::string& to) override {
    return MoveWithoutReplacing(from, to);
  }
  int CopyNoReplace(const std::string& from, const std::string& to) override {
    return CopyWithoutReplacing(from, to, false);
  }
  int CopyForMove(const std::string& from, const std::string& to) override {
    return CopyWithoutReplacing(from, to, true);
  }
  int Remove(const std::string& path) override { return RemoveFile(path); }
};

}  // namespace

int MoveWithoutReplacing(const std::string& from, const std::string& to) {
  const int error = Rename(WideFromUtf8(from), WideFromUtf8(to));
  // An existing destination reads as it does for a copy: error 80.
  return error == ERROR_ALREADY_EXISTS ? ERROR_FILE_EXISTS : error;
}

int CopyWithoutReplacing(const std::string& from, const std::string& to, bool linkAsLink) {
  const std::wstring source = WideFromUtf8(from);
  const std::wstring destination = WideFromUtf8(to);
  // A cheap early answer; the rename that publishes the copy guarantees it.
  if (GetFileAttributesW(destination.c_str()) != INVALID_FILE_ATTRIBUTES) return ERROR_FILE_EXISTS;
  std::wstring temp;
  if (const int error = CopyToTemporaryFile(source, destination, linkAsLink ? COPY_FILE_COPY_SYMLINK : 0, temp))
    return error;
  // A scanner often opens a file just written: the rename waits for it.
  const int error = Rename(temp, destination);
  if (error == 0) return 0;
  Remove(temp);
  // A destination made meanwhile reads as the early answer would have.
  return error == ERROR_ALREADY_EXISTS ? ERROR_FILE_EXISTS : error;
}

int RemoveFile(const std::string& path) { return Remove(WideFromUtf8(path)); }

const char kCopyTemporaryPrefix[] = ".vantor-copy-";

bool CrossesFileSystems(int error) { return error == ERROR_NOT_SAME_DEVICE; }

FileOps& SystemFileOps() {
  static WindowsFileOps ops;
  return ops;
}
