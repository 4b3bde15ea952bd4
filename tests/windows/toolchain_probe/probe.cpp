// Prints what a Windows build of the launcher depends on, one line each:
// the embedded DTD resource, DTD validation by libxml2, the wx command line
// and path normalisation. Exit code 0 when every check passed.
#include <libxml/parser.h>
#include <libxml/valid.h>
#include <windows.h>
#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>
#include <string>

namespace {

constexpr char kValidScript[] =
    "<launcherscript><modes><defaultmode>game.exe</defaultmode>"
    "<mode param=\"edit\">tools\\editor.exe</mode></modes></launcherscript>";
constexpr char kInvalidScript[] = "<launcherscript><files/></launcherscript>";

// The bytes of resource #101 of type TEXTFILE, or an empty string.
std::string EmbeddedDtd() {
  HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(101), L"TEXTFILE");
  if (!info) return {};
  HGLOBAL handle = LoadResource(nullptr, info);
  const void* bytes = handle ? LockResource(handle) : nullptr;
  if (!bytes) return {};
  return std::string(static_cast<const char*>(bytes), SizeofResource(nullptr, info));
}

// Keeps validity errors off standard error: the result is all the probe reports.
void Quiet(void*, const char*, ...) {}

// -1 when the DTD or the document cannot be parsed, else xmlValidateDtd's result.
int Validate(const std::string& dtdText, const char* xml) {
  xmlParserInputBufferPtr input =
      xmlParserInputBufferCreateMem(dtdText.data(), static_cast<int>(dtdText.size()), XML_CHAR_ENCODING_NONE);
  xmlDtdPtr dtd = xmlIOParseDTD(nullptr, input, XML_CHAR_ENCODING_NONE);
  xmlDocPtr doc = xmlReadMemory(xml, static_cast<int>(std::char_traits<char>::length(xml)), "probe.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  int result = -1;
  if (dtd && doc) {
    xmlValidCtxtPtr context = xmlNewValidCtxt();
    context->error = Quiet;
    context->warning = Quiet;
    result = xmlValidateDtd(context, doc, dtd);
    xmlFreeValidCtxt(context);
  }
  xmlFreeDoc(doc);
  xmlFreeDtd(dtd);
  return result;
}

class ProbeApp : public wxApp {
 public:
  bool OnInit() override {
    // No message box at exit: the probe runs with no display.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    return wxApp::OnInit();
  }

  void OnInitCmdLine(wxCmdLineParser& parser) override { parser.AddOption("p", "path", "a path to normalise"); }

  bool OnCmdLineParsed(wxCmdLineParser& parser) override {
    parser.Found("p", &m_path);
    return true;
  }

  int OnRun() override {
    int failures = 0;
    const std::string dtd = EmbeddedDtd();
    std::printf("resource 101 TEXTFILE: %zu bytes\n", dtd.size());
    failures += dtd.empty();

    xmlInitParser();
    const int valid = Validate(dtd, kValidScript);
    const int invalid = Validate(dtd, kInvalidScript);
    xmlCleanupParser();
    std::printf("valid script validates: %d, invalid script validates: %d\n", valid, invalid);
    failures += valid != 1;
    failures += invalid != 0;

    wxFileName name(m_path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE, "C:\\Games");
    std::printf("normalised '%s': '%s'\n", m_path.utf8_str().data(), name.GetFullPath().utf8_str().data());
    std::printf("%s\n", failures ? "FAILED" : "ok");
    std::fflush(stdout);
    return failures ? 1 : 0;
  }

 private:
  wxString m_path = "Mods\\..\\Data\\x.ini";
};

}  // namespace

wxIMPLEMENT_APP(ProbeApp);
