#include <windows.h>

#include <algorithm>

#include "platform/file_read.h"
#include "platform/wide_text_windows.h"

namespace {

// Owns one open handle and closes it when it goes away.
class Handle {
 public:
  explicit Handle(HANDLE handle) : m_handle(handle) {}
  ~Handle() {
    if (IsOpen()) CloseHandle(m_handle);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return m_handle; }

 private:
  HANDLE m_handle;
};

// Gives 0 or the error of a failed read.
int ReadToEnd(HANDLE file, FileContent& content) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) return static_cast<int>(GetLastError());
  // One byte more than the reported size, so that the usual file is read in
  // one go and its end seen without growing.
  std::size_t filled = 0;
  if (!content.Grow(0, static_cast<std::size_t>(size.QuadPart) + 1)) return ERROR_NOT_ENOUGH_MEMORY;
  for (;;) {
    if (filled == content.size && !content.Grow(filled, content.size * 2)) return ERROR_NOT_ENOUGH_MEMORY;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(content.size - filled, 1u << 30));
    DWORD count = 0;
    if (!ReadFile(file, content.bytes.get() + filled, wanted, &count, nullptr)) return static_cast<int>(GetLastError());
    if (count == 0) break;
    filled += count;
  }
  content.size = filled;
  return 0;
}

// A directory refuses to open as a file with "access denied"; the player is
// told that, as the system says it, and the caller learns why.
void NoteDirectory(const std::wstring& path, FileReadOutcome& outcome) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  outcome.isDirectory = outcome.openError == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
                        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

FileReadOutcome ReadWholeFile(const std::string& path, FileContent& content) {
  FileReadOutcome outcome;
  const std::wstring widePath = WideFromUtf8(path);
  const Handle file(CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) {
    outcome.openError = static_cast<int>(GetLastError());
    NoteDirectory(widePath, outcome);
  } else if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
    // A device, console or pipe (CON, NUL, \\.\pipe\...) is no script and
    // may never end.
    outcome.openError = ERROR_INVALID_PARAMETER;
    outcome.isNotRegular = true;
  } else {
    outcome.readError = ReadToEnd(file.Get(), content);
  }
  if (!outcome.Succeeded()) content = FileContent();
  return outcome;
}
