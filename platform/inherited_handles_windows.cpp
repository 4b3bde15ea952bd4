#include "platform/inherited_handles_windows.h"

#include <algorithm>

namespace {

std::vector<HANDLE>& Inherited() {
  static std::vector<HANDLE> handles;
  return handles;
}

}  // namespace

void LetGameInherit(HANDLE handle) { Inherited().push_back(handle); }

void StopLettingGameInherit(HANDLE handle) {
  std::vector<HANDLE>& handles = Inherited();
  handles.erase(std::remove(handles.begin(), handles.end(), handle), handles.end());
}

std::vector<HANDLE> HandlesTheGameInherits() { return Inherited(); }
