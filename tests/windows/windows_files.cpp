#include "tests/windows/windows_files.h"

#include <gtest/gtest.h>
#include <objidl.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "platform/directory_entries.h"
#include "platform/wide_text_windows.h"

namespace {

void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring child = path + L"\\" + name;
      SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(child);
      else
        DeleteFileW(child.c_str());
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryW(path.c_str());
}

}  // namespace

TempFolder::TempFolder() {
  wchar_t base[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, base);
  static unsigned counter = 0;
  for (;;) {
    std::wstring path = std::wstring(base) + L"vantor test \u00e9" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(++counter);
    if (CreateDirectoryW(path.c_str(), nullptr)) {
      m_path = Utf8FromWide(path);
      return;
    }
  }
}

// In the \\?\ form, so that a tree with paths of any length goes too.
TempFolder::~TempFolder() { RemoveTree(L"\\\\?\\" + WideFromUtf8(m_path)); }

void WriteFileText(const std::string& path, const std::string& content) {
  HANDLE file =
      CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);
}

std::string ReadFileText(const std::string& path) {
  HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string content;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
  CloseHandle(file);
  return content;
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> NamesIn(const std::string& directory) {
  std::vector<std::string> names = DirectoryEntryNames(directory);
  std::sort(names.begin(), names.end());
  return names;
}

std::string ProgramDirectory() {
  wchar_t path[MAX_PATH + 1];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
  std::wstring program(path, length);
  return Utf8FromWide(program.substr(0, program.find_last_of(L"\\/")));
}

void SaveShortcut(const std::string& path, const std::string& target) {
  IShellLinkW* link = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                             reinterpret_cast<void**>(&link)),
            S_OK);
  IPersistFile* file = nullptr;
  EXPECT_EQ(link->SetPath(WideFromUtf8(target).c_str()), S_OK);
  EXPECT_EQ(link->SetArguments(L"--ignored"), S_OK);
  EXPECT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
  EXPECT_EQ(file->Save(WideFromUtf8(path).c_str(), TRUE), S_OK);
  file->Release();
  link->Release();
}

bool RunsToEnd(const std::wstring& commandLine, int milliseconds) {
  std::wstring line = commandLine;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  const bool ended = WaitForSingleObject(process.hProcess, static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended;
}

namespace {

// A file as a snapshot keeps it: its content, or for a program its size and
// a hash, which keep failure reports readable.
std::string Fingerprint(const std::string& content) {
  if (content.size() <= 256) return content;
  std::uint64_t hash = 14695981039346656037u;
  for (const unsigned char c : content) hash = (hash ^ c) * 1099511628211u;
  return "<" + std::to_string(content.size()) + " bytes, hash " + std::to_string(hash) + ">";
}

// Every file below `directory` with its content, and every folder, by its
// path relative to `directory`.
void AddTree(const std::string& directory, const std::string& prefix, Tree& tree) {
  for (const std::string& name : NamesIn(directory)) {
    const std::string path = directory + "\\" + name;
    if (GetFileAttributesW(WideFromUtf8(path).c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
      tree[prefix + name + "\\"] = "<folder>";
      AddTree(path, prefix + name + "\\", tree);
    } else {
      tree[prefix + name] = Fingerprint(ReadFileText(path));
    }
  }
}

}  // namespace

Tree Snapshot(const std::string& directory) {
  Tree tree;
  AddTree(directory, "", tree);
  return tree;
}
