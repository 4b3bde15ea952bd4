#include "launch/game_command.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool EscapableInDoubleQuotes(char c) { return c == '"' || c == '\\' || c == '$' || c == '`'; }

}  // namespace

std::vector<std::string> SplitGameOptions(const std::string& options) {
  std::vector<std::string> arguments;
  std::string current;
  bool inWord = false;
  char quote = 0;
  for (size_t i = 0; i < options.size(); ++i) {
    char c = options[i];
    if (quote == '\'') {
      if (c == '\'')
        quote = 0;
      else
        current += c;
    } else if (quote == '"') {
      if (c == '"')
        quote = 0;
      else if (c == '\\' && i + 1 < options.size() && EscapableInDoubleQuotes(options[i + 1]))
        current += options[++i];
      else
        current += c;
    } else if (IsBlank(c)) {
      if (inWord) arguments.push_back(current);
      current.clear();
      inWord = false;
    } else {
      inWord = true;
      if (c == '\'' || c == '"')
        quote = c;
      else if (c == '\\' && i + 1 < options.size())
        current += options[++i];
      else
        current += c;
    }
  }
  if (inWord) arguments.push_back(current);
  return arguments;
}

std::string FormatCommandLine(const std::string& executable, const std::optional<std::string>& options) {
  std::string line = executable.find(' ') == std::string::npos ? executable : '"' + executable + '"';
  if (options) line += ' ' + *options;
  return line;
}

ProcessCommand ComposeGameCommand(const std::string& executable, const std::optional<std::string>& options) {
  return {executable, options ? SplitGameOptions(*options) : std::vector<std::string>(),
          FormatCommandLine(executable, options)};
}
