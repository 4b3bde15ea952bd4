#include "script/xml_library.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlmemory.h>

#include "platform/xml_encodings.h"

namespace {

void IgnoreMessage(void*, const char*, ...) {}

void IgnoreError(void*, xmlErrorPtr) {}

// A script is judged only by its own text and the embedded DTD; anything it
// names outside itself (an external subset, an external entity, a local file
// or a web address) is never read.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

}  // namespace

void InitXmlLibrary() {
  xmlInitMemory();
  xmlInitParser();
  AddSystemEncodings();
  xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
  xmlSetStructuredErrorFunc(nullptr, IgnoreError);
  xmlSetExternalEntityLoader(RefuseExternalEntity);
}

void ShutdownXmlLibrary() { xmlCleanupParser(); }
