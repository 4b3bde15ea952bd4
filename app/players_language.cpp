#include "app/players_language.h"

#include <wx/translation.h>

#include "platform/display_language.h"
#include "platform/process.h"
#include "platform/system_error.h"

void UsePlayersLanguage() {
  const std::string directory = OwnDirectory();
  if (!directory.empty())
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(directory + "locale"));
  auto* translations = new wxTranslations;
  wxTranslations::Set(translations);
  const std::string language = DisplayLanguage();
  if (!language.empty()) translations->SetLanguage(wxString::FromUTF8(language));
  translations->AddStdCatalog();
  translations->AddCatalog("vantor");
  UsePlayersLanguageForSystemErrors();
}
