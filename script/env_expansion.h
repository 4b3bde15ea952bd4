#pragma once

#include <string>
#include <vector>

// Replaces the environment references %NAME%, $NAME, $(NAME) and ${NAME} in
// `text` by the values of the variables in this process's environment. A name
// is one or more of [A-Za-z0-9_]. A reference to an undefined variable, and
// anything that only looks like the start of one (a lone % or $, an unclosed
// parenthesis or brace), stays as written. Values are not expanded again, and
// a backslash has no special meaning.
std::string ExpandEnvironmentReferences(const std::string& text);

// `text` expanded as above; `text` itself, not a copy, when it holds nothing
// that could start a reference, as most path texts do. `storage` keeps an
// expansion for as long as the result is used.
const std::string& ExpandedText(const std::string& text, std::string& storage);

// A reference to a variable this process's environment does not define:
// the variable's name, and the reference as written ("%NAME%", "${NAME}").
struct UndefinedReference {
  std::string name;
  std::string written;
};

// The references in `text` that ExpandEnvironmentReferences leaves as
// written because their variable is undefined, in the order written.
std::vector<UndefinedReference> UndefinedEnvironmentReferences(const std::string& text);
