#pragma once

#include <string>
#include <vector>

// The texts the launcher shows a player, in the player's language where the
// loaded catalogs have them (see UsePlayersLanguage), in English otherwise;
// vantor-check, whose output mod makers read and tools parse, stays English.
// A text's values fill its "%s" in turn, or "%1$s", "%2$s", ... where a
// translation needs them in another order; "%%" is one "%". The English text
// is the catalog's key: changing it loses its translations until the
// catalogs are refreshed (scripts/update-translations).

std::string Translated(const char* english);
std::string Translated(const char* english, const std::vector<std::string>& values);

// The form for `count` of a text with a singular and a plural, as the
// player's language counts ("1 file", "2 files"; Russian and Polish have
// three forms).
std::string TranslatedPlural(const char* singular, const char* plural, unsigned long count,
                             const std::vector<std::string>& values);

// Marks a text for the catalogs where the toolkit itself looks up its
// translation (an option's description), and gives it unchanged.
constexpr const char* ForTranslation(const char* english) { return english; }

// `text` with its "%s", "%N$s" and "%%" filled from `values`; a placeholder
// with no value left is dropped.
std::string FilledIn(const std::string& text, const std::vector<std::string>& values);
