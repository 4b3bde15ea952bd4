#include <windows.h>

#include "platform/embedded_dtd.h"
#include "report/report_error.h"
#include "report/translation.h"

// The DTD is resource 101 of type TEXTFILE in the launcher's own executable
// (resources/launcher.rc). Each step of reaching it has its own message.
bool FindLauncherDtd(EmbeddedBytes& bytes) {
  HRSRC info = FindResourceW(nullptr, L"#101", L"TEXTFILE");
  if (info == nullptr) {
    ReportError(Translated("Unable to find DTD resource."));
    return false;
  }
  HGLOBAL resource = LoadResource(nullptr, info);
  if (resource == nullptr) {
    ReportError(Translated("Unable to load DTD resource."));
    return false;
  }
  const void* data = LockResource(resource);
  if (data == nullptr) {
    ReportError(Translated("Unable to retrieve DTD resource data."));
    return false;
  }
  bytes.data = static_cast<const unsigned char*>(data);
  bytes.size = SizeofResource(nullptr, info);
  return true;
}
