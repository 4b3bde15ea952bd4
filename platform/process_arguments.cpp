#include "platform/process_arguments.h"

#include <algorithm>

namespace {

// Reads a run of `count` double quotes. Outside quotes the first opens a
// quoted part and each pair after it is one literal quote; an even run stays
// what it always was, that many empty quoted parts (so """" is still an
// empty argument). Inside quotes each pair is one literal quote and one left
// over closes the part.
void ReadQuotes(size_t count, bool& quoted, std::string& current) {
  if (!quoted) {
    if (count % 2 == 0) return;
    quoted = true;
    --count;
  }
  current.append(count / 2, '"');
  if (count % 2 == 1) quoted = false;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& line, std::vector<size_t>* ends) {
  std::vector<std::string> arguments;
  std::string current;
  // A quote starts an argument even when nothing follows it inside the
  // quotes: that is how an empty argument is written.
  bool inArgument = false;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      const size_t end = std::min(line.find_first_not_of('"', i), line.size());
      ReadQuotes(end - i, quoted, current);
      inArgument = true;
      i = end - 1;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArgument) {
        arguments.push_back(current);
        if (ends) ends->push_back(i);
      }
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inArgument) {
    arguments.push_back(current);
    if (ends) ends->push_back(line.size());
  }
  return arguments;
}
