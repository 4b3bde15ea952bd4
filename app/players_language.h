#pragma once

// Shows the launcher in the player's language: the language the environment
// asks for (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) on Linux, the user's display
// language on Windows. Loads the launcher's catalog and the toolkit's own,
// found in "locale" beside the executable (the Windows zip, a build tree) or
// where the system keeps catalogs (/usr/share/locale). Without a catalog for
// that language every text stays English.
void UsePlayersLanguage();
