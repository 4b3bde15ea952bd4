#include "platform/xml_encodings.h"

// libxml2 converts through the C library's iconv here, which knows every one
// of them already.
void AddSystemEncodings() {}
