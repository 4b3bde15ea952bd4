# Turns INPUT into a C++ source that defines the bytes of the embedded DTD, unchanged.
file(READ ${INPUT} HEX_TEXT HEX)
string(LENGTH "${HEX_TEXT}" HEX_LENGTH)
math(EXPR BYTE_COUNT "${HEX_LENGTH} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," BYTE_LIST "${HEX_TEXT}")
file(WRITE ${OUTPUT}
  "// Generated from resources/launcher.dtd at build time; do not edit.\n"
  "#include <cstddef>\n"
  "extern const unsigned char kLauncherDtdBytes[] = {${BYTE_LIST}};\n"
  "extern const std::size_t kLauncherDtdSize = ${BYTE_COUNT};\n")
