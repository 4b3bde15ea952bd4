#include "script/launcher_script.h"

#include "platform/embedded_dtd.h"
#include "report/report_error.h"
#include "script/script_file.h"
#include "script/xml_parsing.h"

namespace {

void ReportNotValid(const std::string& path) { ReportError("XML file \"" + path + "\" is not valid."); }

// The file's text is released as soon as the tree is built. A script that
// yields no tree at all (empty, not XML, an unknown encoding) is as unusable
// to the player as one that fails validation, and is reported the same way.
ScriptDocument ReadAndParse(const std::string& path) {
  FileContent content;
  if (!ReadScriptFile(path, content)) return nullptr;
  ScriptDocument document = content.size > 0 ? ParseScriptText(content.bytes.get(), content.size) : nullptr;
  if (document == nullptr) ReportNotValid(path);
  return document;
}

DtdPointer LoadEmbeddedDtd() {
  EmbeddedBytes bytes;
  if (!FindLauncherDtd(bytes)) return nullptr;
  if (bytes.size < 1) {
    ReportError("Resource size incorrect.");
    return nullptr;
  }
  return ParseDtd(bytes.data, bytes.size);
}

}  // namespace

bool LoadScript(const std::string& path, ScriptDocument& document) {
  document.reset();
  ScriptDocument loaded = ReadAndParse(path);
  if (loaded == nullptr) return false;
  DtdPointer dtd = LoadEmbeddedDtd();
  if (dtd == nullptr) return false;
  if (!ConformsToDtd(loaded.get(), dtd.get())) {
    ReportNotValid(path);
    return false;
  }
  document = std::move(loaded);
  return true;
}

const char kDefaultScriptPath[] = "default.xml";
