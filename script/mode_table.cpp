#include "script/mode_table.h"

#include <libxml/xmlstring.h>

#include "report/report_error.h"
#include "script/xml_tree.h"

namespace {

bool IsElementNamed(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
}

}  // namespace

void BuildModeTable(const xmlDoc* document, ModeTable& modes) {
  const xmlNode* modesElement = FindFirstElement(RootElement(document), "modes");
  if (modesElement == nullptr) return;
  for (const xmlNode* child = modesElement->children; child != nullptr; child = child->next) {
    if (IsElementNamed(child, "mode"))
      modes[AttributeValue(child, "param")] = FirstChildText(child);
    else if (IsElementNamed(child, "defaultmode"))
      modes["default"] = FirstChildText(child);
  }
}

bool CheckMode(const ModeTable& modes, const std::string& mode, const std::string& scriptPath) {
  if (modes.count(mode) > 0) return true;
  ReportError("Mode \"" + mode + "\" passed to program was not defined in script \"" + scriptPath + "\".");
  return false;
}
