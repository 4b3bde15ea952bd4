#include "script/script_problems.h"

#include <libxml/globals.h>
#include <libxml/xmlerror.h>

#include "platform/embedded_dtd.h"
#include "platform/file_read.h"
#include "platform/system_error.h"
#include "script/xml_parsing.h"

namespace {

struct Collector {
  std::string file;
  std::vector<ScriptProblem>* problems;
  bool validating = false;  // past the parse: what is reported is the structure's
};

std::string Trimmed(const char* text) {
  std::string trimmed = text ? text : "";
  while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == ' ')) trimmed.pop_back();
  return trimmed;
}

// libxml2 tells bytes that are not UTF-8 with the code of any character it
// refuses; only its message tells them apart.
bool IsEncodingError(const xmlError& error) {
  switch (error.code) {
    case XML_ERR_UNSUPPORTED_ENCODING:
    case XML_ERR_UNKNOWN_ENCODING:
    case XML_ERR_INVALID_ENCODING:
      return true;
    case XML_ERR_INVALID_CHAR:
      return error.message != nullptr && std::string(error.message).rfind("Input is not proper", 0) == 0;
    default:
      return false;
  }
}

void Collect(void* context, xmlErrorPtr error) {
  auto* collector = static_cast<Collector*>(context);
  std::string description = Trimmed(error->message);
  ProblemKind kind = collector->validating ? ProblemKind::structure : ProblemKind::syntax;
  if (error->level == XML_ERR_WARNING) {
    description = "warning: " + description;
    kind = ProblemKind::warning;
  }
  collector->problems->push_back({collector->file, error->line, description, kind, IsEncodingError(*error)});
}

// Routes libxml2's structured errors to `collector` while it lives; the
// handler it replaces (the launcher's silencer) comes back afterwards.
class CollectingErrors {
 public:
  explicit CollectingErrors(Collector& collector)
      : m_previous(xmlStructuredError), m_previousContext(xmlStructuredErrorContext) {
    xmlSetStructuredErrorFunc(&collector, Collect);
  }
  ~CollectingErrors() { xmlSetStructuredErrorFunc(m_previousContext, m_previous); }
  CollectingErrors(const CollectingErrors&) = delete;
  CollectingErrors& operator=(const CollectingErrors&) = delete;

 private:
  xmlStructuredErrorFunc m_previous;
  void* m_previousContext;
};

// Why the file yields no text to parse, in the mod maker's words.
std::string WhyUnreadable(const FileReadOutcome& read) {
  if (read.isDirectory) return "is a directory, not a file";
  if (read.isNotRegular) return "is not a regular file";
  if (read.openError != 0) return "cannot be opened" + SystemErrorSuffix(read.openError);
  if (read.readError != 0) return "cannot be read" + SystemErrorSuffix(read.readError);
  return "is empty";
}

// The tree the lenient parser builds from the file at `path`, its problems
// added to `collector`'s; nullptr when there is none.
ScriptDocument ParseCollecting(const std::string& path, Collector& collector) {
  // Read without the launcher's report: the problem goes into the list.
  FileContent content;
  const FileReadOutcome read = ReadWholeFile(path, content);
  if (!read.Succeeded() || content.size == 0) {
    collector.problems->push_back({path, 0, "the file " + WhyUnreadable(read), ProblemKind::unreadable});
    return nullptr;
  }
  const size_t before = collector.problems->size();
  ScriptDocument parsed = ParseScriptText(content.bytes.get(), content.size);
  if (parsed == nullptr && collector.problems->size() == before)
    collector.problems->push_back({path, 0, "no root element: this is not an XML document", ProblemKind::syntax});
  return parsed;
}

// Whether `document` fits the embedded structure, its problems added to
// `collector`'s.
bool ValidateCollecting(xmlDoc* document, Collector& collector) {
  collector.validating = true;
  EmbeddedBytes dtdBytes;
  if (!FindLauncherDtd(dtdBytes)) return false;
  DtdPointer dtd = ParseDtd(dtdBytes.data, dtdBytes.size);
  if (dtd == nullptr) {
    collector.problems->push_back({collector.file, 0, "the structure built into this program does not parse"});
    return false;
  }
  const size_t before = collector.problems->size();
  if (ConformsToDtd(document, dtd.get())) return true;
  if (collector.problems->size() == before)
    collector.problems->push_back({collector.file, 0, "the script does not match the launcher's structure"});
  return false;
}

}  // namespace

bool LoadScriptCollectingProblems(const std::string& path, ScriptDocument& document,
                                  std::vector<ScriptProblem>& problems) {
  document.reset();
  Collector collector{path, &problems};
  CollectingErrors collecting(collector);
  ScriptDocument loaded = ParseCollecting(path, collector);
  if (loaded == nullptr || !ValidateCollecting(loaded.get(), collector)) return false;
  document = std::move(loaded);
  return true;
}
