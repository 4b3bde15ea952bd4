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
};

std::string Trimmed(const char* text) {
  std::string trimmed = text ? text : "";
  while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == ' ')) trimmed.pop_back();
  return trimmed;
}

void Collect(void* context, xmlErrorPtr error) {
  auto* collector = static_cast<Collector*>(context);
  std::string description = Trimmed(error->message);
  if (error->level == XML_ERR_WARNING) description = "warning: " + description;
  collector->problems->push_back({collector->file, error->line, description});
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

}  // namespace

bool LoadScriptCollectingProblems(const std::string& path, ScriptDocument& document,
                                  std::vector<ScriptProblem>& problems) {
  document.reset();
  // Read without the launcher's report: the problem goes into the list.
  FileContent content;
  const FileReadOutcome read = ReadWholeFile(path, content);
  if (!read.Succeeded() || content.size == 0) {
    problems.push_back({path, 0, "the file " + WhyUnreadable(read)});
    return false;
  }
  Collector collector{path, &problems};
  CollectingErrors collecting(collector);
  const size_t before = problems.size();
  ScriptDocument loaded = ParseScriptText(content.bytes.get(), content.size);
  if (loaded == nullptr) {
    if (problems.size() == before) problems.push_back({path, 0, "no root element: this is not an XML document"});
    return false;
  }
  EmbeddedBytes dtdBytes;
  if (!FindLauncherDtd(dtdBytes)) return false;
  DtdPointer dtd = ParseDtd(dtdBytes.data, dtdBytes.size);
  if (dtd == nullptr) {
    problems.push_back({path, 0, "the structure built into this program does not parse"});
    return false;
  }
  const size_t beforeValidation = problems.size();
  if (!ConformsToDtd(loaded.get(), dtd.get())) {
    if (problems.size() == beforeValidation)
      problems.push_back({path, 0, "the script does not match the launcher's structure"});
    return false;
  }
  document = std::move(loaded);
  return true;
}
