#include "script/xml_parsing.h"

#include <libxml/parser.h>
#include <libxml/valid.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "script/xml_tree.h"

namespace {

constexpr int kLenientParseOptions = XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

struct MemoryReader {
  const char* next;
  std::size_t left;
};

int ReadFromMemory(void* context, char* buffer, int length) {
  auto* reader = static_cast<MemoryReader*>(context);
  std::size_t count = std::min(reader->left, static_cast<std::size_t>(length));
  std::memcpy(buffer, reader->next, count);
  reader->next += count;
  reader->left -= count;
  return static_cast<int>(count);
}

struct ValidCtxtFree {
  void operator()(xmlValidCtxt* context) const { xmlFreeValidCtxt(context); }
};

void IgnoreValidityMessage(void*, const char*, ...) {}

}  // namespace

ScriptDocument ParseScriptText(const char* text, std::size_t size, std::string* unreadEncoding) {
  // Fed in chunks rather than as one memory block: libxml2 2.9 copies a
  // memory block whole before parsing it, and refuses a static one larger
  // than its lookahead limit.
  MemoryReader reader{text, size};
  xmlResetLastError();
  ScriptDocument document(xmlReadIO(ReadFromMemory, nullptr, &reader, nullptr, nullptr, kLenientParseOptions));
  if (RootElement(document.get()) != nullptr) return document;
  // The parser names the encoding it does not read in the error it stops with.
  const xmlError* error = xmlGetLastError();
  if (unreadEncoding && error && error->code == XML_ERR_UNSUPPORTED_ENCODING && error->str1)
    *unreadEncoding = error->str1;
  return nullptr;
}

DtdPointer ParseDtd(const unsigned char* bytes, std::size_t size) {
  if (bytes == nullptr || size > INT_MAX) return nullptr;
  xmlParserInputBufferPtr input = xmlParserInputBufferCreateMem(reinterpret_cast<const char*>(bytes),
                                                                static_cast<int>(size), XML_CHAR_ENCODING_NONE);
  if (input == nullptr) return nullptr;
  // Takes `input` over, whatever the outcome.
  return DtdPointer(xmlIOParseDTD(nullptr, input, XML_CHAR_ENCODING_NONE));
}

bool ConformsToDtd(xmlDoc* document, xmlDtd* dtd) {
  std::unique_ptr<xmlValidCtxt, ValidCtxtFree> context(xmlNewValidCtxt());
  if (context == nullptr) return false;
  context->error = IgnoreValidityMessage;
  context->warning = IgnoreValidityMessage;
  return xmlValidateDtd(context.get(), document, dtd) == 1;
}
