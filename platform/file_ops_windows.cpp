#include "platform/file_ops_windows.h"

#include <windows.h>

#include "platform/file_ops.h"
#include "platform/wide_text_windows.h"

namespace {

// Gives 0 or the calling thread's last error.
int Outcome(BOOL succeeded) { return succeeded ? 0 : static_cast<int>(GetLastError()); }

int Remove(const std::wstring& path) {
  if (DeleteFileW(path.c_str())) return 0;
  const int error = static_cast<int>(GetLastError());
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (error != ERROR_ACCESS_DENIED || attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_READONLY) == 0)
    return error;
  if (!SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) return error;
  if (DeleteFileW(path.c_str())) return 0;
  const int retryError = static_cast<int>(GetLastError());
  SetFileAttributesW(path.c_str(), attributes);
  return retryError;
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
  const int error = Outcome(MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), 0));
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
  const int error = Outcome(MoveFileExW(temp.c_str(), destination.c_str(), 0));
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
