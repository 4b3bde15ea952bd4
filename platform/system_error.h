#pragma once

#include <string>

// " (error N: text)": the launcher's form of a system error, with the
// platform's own number and words for it, first letter in lower case. Every
// message that names a system error ends with it. `errorNumber` is what the
// platform layer gives for a failure (an errno value on Linux).
std::string SystemErrorSuffix(int errorNumber);

// From here on, the system's words in SystemErrorSuffix are in the player's
// language, where the system has them (they are on Windows already). The
// launcher asks for it; vantor-check, whose output is parsed, does not.
void UsePlayersLanguageForSystemErrors();

// Whether `errorNumber` says that the file or one of its directories does
// not exist.
bool IsNoSuchFileError(int errorNumber);

// The platform's error number for "the file exists", for a refusal the
// launcher decides itself.
int FileExistsError();

// Whether `errorNumber`, from removing a file, says that the permissions of
// the file's folder refused it. Never on Windows, where the same error as
// often comes from the file itself (read-only, or open in another program).
bool IsFolderPermissionError(int errorNumber);
