#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/system_error.h"

std::string SystemErrorSuffix(int errorNumber) {
  std::string text = std::strerror(errorNumber);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return " (error " + std::to_string(errorNumber) + ": " + text + ")";
}

bool IsNoSuchFileError(int errorNumber) { return errorNumber == ENOENT; }

int FileExistsError() { return EEXIST; }

bool IsFolderPermissionError(int errorNumber) { return errorNumber == EACCES; }
