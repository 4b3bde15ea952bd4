#pragma once

#include <string>

// Makes a fresh directory under $TMPDIR (or /tmp) holding a small game and
// mod tree whose names differ in letter case from the ones scripts usually
// write, some of them only in letter case; removed again at exit. Gives its
// absolute path, or empty when it could not be made.
std::string MakeScratchTree();
