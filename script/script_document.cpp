#include "script/script_document.h"

#include <libxml/tree.h>

void XmlDocFree::operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
