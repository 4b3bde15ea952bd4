#include <windows.h>

#include "platform/held_record.h"
#include "platform/inherited_handles_windows.h"
#include "platform/wide_text_windows.h"

const char kRecordSuffix[] = ".session";
const char kUnfinishedWriteSuffix[] = ".new";

namespace {

// The record's file name, which is unique and holds no backslash, names the
// mutex whose handles mark the running session.
std::wstring MarkName(const std::string& path) {
  const size_t separator = path.find_last_of("\\/");
  return L"Local\\vantor-record-" + WideFromUtf8(separator == std::string::npos ? path : path.substr(separator + 1));
}

// Writes `text` as the file `path`, or at its end when `append`, and flushes it.
int WriteFlushed(const std::wstring& path, const std::string& text, bool append = false) {
  const HANDLE file = CreateFileW(path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, 0, nullptr,
                                  append ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  DWORD written = 0;
  int error = 0;
  if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written != text.size())
    error = static_cast<int>(GetLastError());
  if (error == 0 && !FlushFileBuffers(file)) error = static_cast<int>(GetLastError());
  CloseHandle(file);
  return error;
}

}  // namespace

// The game inherits a handle to the mutex, so the mutex lives, and the
// session counts as running, for as long as the launcher or the game runs.
int HeldRecord::Write(const std::string& path, const std::string& text) {
  const std::wstring wide = WideFromUtf8(path);
  const std::wstring temporary = wide + WideFromUtf8(kUnfinishedWriteSuffix);
  int error = WriteFlushed(temporary, text);
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  HANDLE mark = nullptr;
  if (error == 0) {
    mark = CreateMutexW(&inheritable, FALSE, MarkName(path).c_str());
    if (!mark) error = static_cast<int>(GetLastError());
  }
  if (error == 0 && !MoveFileExW(temporary.c_str(), wide.c_str(), MOVEFILE_WRITE_THROUGH))
    error = static_cast<int>(GetLastError());
  if (error != 0) {
    if (mark) CloseHandle(mark);
    DeleteFileW(temporary.c_str());
    return error;
  }
  m_path = path;
  m_handle = reinterpret_cast<std::intptr_t>(mark);
  LetGameInherit(mark);
  return 0;
}

// The mutex, not the file, marks the session: the file may be opened again.
int HeldRecord::Append(const std::string& text) { return WriteFlushed(WideFromUtf8(m_path), text, true); }

int HeldRecord::Remove() {
  const int error = DeleteFileW(WideFromUtf8(m_path).c_str()) ? 0 : static_cast<int>(GetLastError());
  Release();
  return error;
}

void HeldRecord::Release() {
  if (m_handle == -1) return;
  const HANDLE mark = reinterpret_cast<HANDLE>(m_handle);
  StopLettingGameInherit(mark);
  CloseHandle(mark);
  m_handle = -1;
}

HeldRecord::~HeldRecord() { Release(); }

bool RecordHeld(const std::string& path) {
  const HANDLE mark = OpenMutexW(SYNCHRONIZE, FALSE, MarkName(path).c_str());
  if (!mark) return false;
  CloseHandle(mark);
  return true;
}
