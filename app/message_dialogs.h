#pragma once

#include <wx/dialog.h>

#include <vector>

// The launcher's own message boxes. GTK's stock boxes draw no icon, cut the
// log dialog's messages with "...", grow past the screen's edge for a long
// name and set tabbed columns in a proportional font; these do none of that.
// Each keeps the whole text it shows, so that what the player saw can be
// checked exactly.

enum class MessageIcon { information, error };

// One message with its icon and an OK button. The text wraps (inside long
// words too) to fit the screen, and scrolls when it is taller than the
// screen allows; text holding tabs is set in a fixed-width font so that its
// columns line up. Tabs and line breaks are kept.
class MessageDialog : public wxDialog {
 public:
  MessageDialog(const wxString& title, const wxString& message, MessageIcon icon);

  const wxString& Message() const { return m_message; }
  MessageIcon Icon() const { return m_icon; }

 private:
  wxString m_message;
  MessageIcon m_icon;
};

// Several error messages: the error icon and the latest message, wrapped,
// over a Details list of all of them in order, each readable whole (wrapped,
// the list scrolling), with Copy and Save for taking them elsewhere.
class MessageListDialog : public wxDialog {
 public:
  MessageListDialog(const wxString& title, const std::vector<wxString>& messages);

  const std::vector<wxString>& Messages() const { return m_messages; }

 private:
  wxString AllMessages() const;
  void CopyMessages();
  void SaveMessages();

  std::vector<wxString> m_messages;
};
