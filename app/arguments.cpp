#include "app/arguments.h"

#include <wx/init.h>
#include <wx/strconv.h>

#include <vector>

namespace {

const wxMBConv& ByteKeepingUtf8() {
  static const wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
  return conversion;
}

}  // namespace

int RunLauncherProcess(int argc, char** argv) {
  std::vector<wxWCharBuffer> converted;
  std::vector<wxChar*> wideArgv;
  for (int i = 0; i < argc; ++i) {
    converted.push_back(ByteKeepingUtf8().cMB2WC(argv[i]));
    wideArgv.push_back(converted.back().data());
  }
  wideArgv.push_back(nullptr);
  return wxEntry(argc, wideArgv.data());
}

std::string ArgumentBytes(const wxString& value) {
  wxCharBuffer bytes = value.mb_str(ByteKeepingUtf8());
  return std::string(bytes.data(), bytes.length());
}
