#pragma once

#include <string>

// Replaces the environment references %NAME%, $NAME, $(NAME) and ${NAME} in
// `text` by the values of the variables in this process's environment. A name
// is one or more of [A-Za-z0-9_]. A reference to an undefined variable, and
// anything that only looks like the start of one (a lone % or $, an unclosed
// parenthesis or brace), stays as written. Values are not expanded again, and
// a backslash has no special meaning.
std::string ExpandEnvironmentReferences(const std::string& text);
