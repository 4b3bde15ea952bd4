#include "script/script_problems.h"

#include <libxml/globals.h>
#include <libxml/xmlerror.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/messages.h"
#include "platform/embedded_dtd.h"
#include "script/script_file.h"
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

// Why ReadScriptFile refused a file it could open: it says nothing itself,
// since the launcher says nothing in these cases.
std::string WhyUnreadable(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return "cannot be opened" + SystemErrorSuffix(errno);
  if (access(path.c_str(), R_OK) != 0) return "cannot be opened" + SystemErrorSuffix(errno);
  if (S_ISDIR(status.st_mode)) return "is a directory, not a file";
  if (!S_ISREG(status.st_mode)) return "is not a regular file";
  if (status.st_size == 0) return "is empty";
  return "cannot be read";
}

// ReadScriptFile tells only the log why an open failed, and nobody why it
// refused a file it opened; the file is looked at once more to learn why.
void AddReadProblem(const std::string& path, std::vector<ScriptProblem>& problems) {
  problems.push_back({path, 0, "the file " + WhyUnreadable(path)});
}

}  // namespace

bool LoadScriptCollectingProblems(const std::string& path, ScriptDocument& document,
                                  std::vector<ScriptProblem>& problems) {
  document.reset();
  FileContent content;
  if (!ReadScriptFile(path, content)) {
    AddReadProblem(path, problems);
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
