#include "script/launcher_script.h"

#include "platform/embedded_dtd.h"
#include "report/report_error.h"
#include "report/translation.h"
#include "script/script_file.h"
#include "script/xml_parsing.h"

namespace {

void ReportNotValid(const std::string& path) { ReportError(Translated("XML file \"%s\" is not valid.", {path})); }

// The file's text is released as soon as the tree is built. A script that
// yields no tree at all (empty, not XML, an unknown encoding) is as unusable
// to the player as one that fails validation, and is reported the same way;
// an encoding the parser does not read is named, since the mod maker can
// mend that at once.
ScriptDocument ReadAndParse(const std::string& path) {
  FileContent content;
  if (!ReadScriptFile(path, content)) return nullptr;
  std::string encoding;
  ScriptDocument document = content.size > 0 ? ParseScriptText(content.bytes.get(), content.size, &encoding) : nullptr;
  if (document == nullptr && encoding.empty()) ReportNotValid(path);
  if (document == nullptr && !encoding.empty())
    ReportError(
        Translated("XML file \"%s\" is not valid. It is written in the encoding %s, which Vantor does not "
                   "read: save it as UTF-8.",
                   {path, encoding}));
  return document;
}

DtdPointer LoadEmbeddedDtd() {
  EmbeddedBytes bytes;
  if (!FindLauncherDtd(bytes)) return nullptr;
  if (bytes.size < 1) {
    ReportError(Translated("Resource size incorrect."));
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
