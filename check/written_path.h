#pragma once

#include <string>

// The path a script text names when every component is taken as written:
// what ResolvePath gives, except that nothing is looked up on disk, so no
// letter case is corrected. `base` is an absolute directory, or empty for the
// current directory. Comparing the two shows where the disk changed a name.
std::string AsWrittenPath(const std::string& text, const std::string& base);
