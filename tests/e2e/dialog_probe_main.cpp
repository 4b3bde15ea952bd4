// The launcher exactly as players get it, plus a modal-dialog hook: instead of
// showing a message box or log dialog, it appends what the player would have
// seen to the file named by VANTOR_DIALOG_RECORD and answers OK. Windows
// that are not modal (the progress window) are shown for real; each time one
// appears or goes, a line is appended to the file named by
// VANTOR_WINDOW_RECORD, if set. Built as build/probe/vantor so that its
// application name is the real one.
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/filefn.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "app/arguments.h"
#include "app/message_dialogs.h"
#include "app/vantor_app.h"

namespace {

// The record file `variable` names, opened to append; null when it is not
// set or cannot be opened. Opened by its wide name on Windows, where the
// test folder's name need not fit the player's code page.
FILE* OpenRecord(const char* variable) {
  wxString path;
  if (!wxGetEnv(variable, &path)) return nullptr;
  return wxFopen(path, "a");
}

std::string Escaped(const wxString& text) {
  std::string out;
  for (char c : text.utf8_string()) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

const char* IconName(long style) {
  if (style & wxICON_ERROR) return "error";
  if (style & wxICON_INFORMATION) return "information";
  if (style & wxICON_WARNING) return "warning";
  return "none";
}

void CollectRows(wxWindow* window, FILE* out) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* list = dynamic_cast<wxListCtrl*>(child)) {
      for (long row = 0; row < list->GetItemCount(); ++row)
        std::fprintf(out, "row: %s\n", Escaped(list->GetItemText(row, 0)).c_str());
    }
    CollectRows(child, out);
  }
}

const char* IconName(MessageIcon icon) { return icon == MessageIcon::error ? "error" : "information"; }

class RecordingHook : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    FILE* out = OpenRecord("VANTOR_DIALOG_RECORD");
    if (out == nullptr) out = stderr;
    if (auto* box = dynamic_cast<MessageDialog*>(dialog)) {
      std::fprintf(out, "box\ntitle: %s\nicon: %s\nmessage: %s\n", Escaped(box->GetTitle()).c_str(),
                   IconName(box->Icon()), Escaped(box->Message()).c_str());
    } else if (auto* list = dynamic_cast<MessageListDialog*>(dialog)) {
      const std::vector<wxString>& messages = list->Messages();
      std::fprintf(out, "dialog\ntitle: %s\nicon: error\nmessage: %s\n", Escaped(list->GetTitle()).c_str(),
                   messages.empty() ? "" : Escaped(messages.back()).c_str());
      for (const wxString& message : messages) std::fprintf(out, "row: %s\n", Escaped(message).c_str());
    } else if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
      std::fprintf(out, "box\ntitle: %s\nicon: %s\nmessage: %s\n", Escaped(box->GetCaption()).c_str(),
                   IconName(box->GetMessageDialogStyle()), Escaped(box->GetMessage()).c_str());
    } else {
      std::fprintf(out, "dialog\ntitle: %s\n", Escaped(dialog->GetTitle()).c_str());
      CollectRows(dialog, out);
    }
    std::fprintf(out, "end\n");
    if (out != stderr) std::fclose(out);
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}
};

// The labels of the buttons a player can click in `window`, each in
// brackets.
std::string ClickableButtons(wxWindow* window) {
  std::string labels;
  for (wxWindow* child : window->GetChildren()) {
    if (!child->IsShown()) continue;
    if (auto* button = dynamic_cast<wxButton*>(child); button && button->IsEnabled())
      labels += " [" + button->GetLabel().utf8_string() + "]";
    labels += ClickableButtons(child);
  }
  return labels;
}

// "window shown: <title>", with the buttons a player can click then, and
// "window hidden: <title>", each appended on its own, so that lines that
// other processes (the game) append to the same file keep their order with
// them.
class WindowRecorder : public wxEventFilter {
 public:
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() != wxEVT_SHOW) return Event_Skip;
    auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject());
    const bool shown = static_cast<wxShowEvent&>(event).IsShown();
    // The toolkit may tell of one appearance twice (shown, then mapped).
    if (window == nullptr || !wxGetEnv("VANTOR_WINDOW_RECORD", nullptr) || m_shown[window] == shown) return Event_Skip;
    m_shown[window] = shown;
    if (FILE* out = OpenRecord("VANTOR_WINDOW_RECORD")) {
      std::fprintf(out, "window %s: %s%s\n", shown ? "shown" : "hidden", Escaped(window->GetTitle()).c_str(),
                   shown ? ClickableButtons(window).c_str() : "");
      std::fclose(out);
    }
    return Event_Skip;
  }

 private:
  std::map<wxWindow*, bool> m_shown;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(VantorApp);

int main(int argc, char** argv) {
  RecordingHook hook;
  hook.Register();
  WindowRecorder recorder;
  wxEvtHandler::AddFilter(&recorder);
  const int status = RunLauncherProcess(argc, argv);
  wxEvtHandler::RemoveFilter(&recorder);
  return status;
}
