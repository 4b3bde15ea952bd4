#include <windows.h>
// windows.h first: these need its types.
#include <objidl.h>
#include <shlobj.h>

#include <cwchar>

#include "platform/shell_shortcut.h"
#include "platform/wide_text_windows.h"

namespace {

// Releases a COM interface when it goes out of scope.
template <typename Interface>
class Held {
 public:
  ~Held() {
    if (m_pointer != nullptr) m_pointer->Release();
  }
  Interface* operator->() const { return m_pointer; }
  void** Out() { return reinterpret_cast<void**>(&m_pointer); }

 private:
  Interface* m_pointer = nullptr;
};

// The longest path the system takes, with its final null.
constexpr int kLongestPath = 32768;

}  // namespace

bool ShortcutTarget(const std::string& path, std::string& target) {
  Held<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Out())))
    return false;
  Held<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.Out()))) return false;
  // A file that is not a shortcut fails to load here.
  if (FAILED(file->Load(WideFromUtf8(path).c_str(), STGM_READ))) return false;
  std::wstring buffer(kLongestPath, L'\0');
  // S_FALSE, with an empty path, for a shortcut to something that is not a
  // file (a printer, say).
  if (link->GetPath(buffer.data(), kLongestPath, nullptr, SLGP_UNCPRIORITY) != S_OK) return false;
  buffer.resize(std::wcslen(buffer.c_str()));
  if (buffer.empty()) return false;
  target = Utf8FromWide(buffer);
  return true;
}
