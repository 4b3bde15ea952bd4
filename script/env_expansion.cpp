#include "script/env_expansion.h"

#include "platform/environment.h"

namespace {

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

size_t NameLength(const std::string& text, size_t start) {
  size_t end = start;
  while (end < text.size() && IsNameCharacter(text[end])) ++end;
  return end - start;
}

// A reference as written in the text; `length` is 0 when there is none.
struct Reference {
  size_t length = 0;
  std::string name;
};

// The reference that starts with the '%' or '$' at text[at].
Reference ReferenceAt(const std::string& text, size_t at) {
  size_t nameStart = at + 1;
  char closer = 0;
  if (text[at] == '%') {
    closer = '%';
  } else if (nameStart < text.size() && (text[nameStart] == '(' || text[nameStart] == '{')) {
    closer = text[nameStart] == '(' ? ')' : '}';
    ++nameStart;
  }
  const size_t nameLength = NameLength(text, nameStart);
  if (nameLength == 0) return {};
  size_t end = nameStart + nameLength;
  if (closer != 0) {
    if (end == text.size() || text[end] != closer) return {};
    ++end;
  }
  return {end - at, text.substr(nameStart, nameLength)};
}

// Whether `text` has a character a reference starts with: most path texts
// have none, and are their own expansion.
bool MayHoldReferences(const std::string& text) {
  return text.find('%') != std::string::npos || text.find('$') != std::string::npos;
}

// Expands `text`; each reference left as written because its variable is
// undefined is added to `undefined`, when given.
std::string Expand(const std::string& text, std::vector<UndefinedReference>* undefined) {
  if (!MayHoldReferences(text)) return text;
  std::string expanded;
  expanded.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t lead = text.find_first_of("%$", at);
    if (lead == std::string::npos) return expanded.append(text, at, std::string::npos);
    expanded.append(text, at, lead - at);
    const Reference reference = ReferenceAt(text, lead);
    if (reference.length == 0) {
      expanded += text[lead];
      at = lead + 1;
      continue;
    }
    std::string value;
    if (EnvironmentValue(reference.name, value)) {
      expanded += value;
    } else {
      expanded.append(text, lead, reference.length);
      if (undefined) undefined->push_back({reference.name, text.substr(lead, reference.length)});
    }
    at = lead + reference.length;
  }
  return expanded;
}

}  // namespace

std::string ExpandEnvironmentReferences(const std::string& text) { return Expand(text, nullptr); }

const std::string& ExpandedText(const std::string& text, std::string& storage) {
  if (!MayHoldReferences(text)) return text;
  storage = Expand(text, nullptr);
  return storage;
}

std::vector<UndefinedReference> UndefinedEnvironmentReferences(const std::string& text) {
  std::vector<UndefinedReference> undefined;
  if (!MayHoldReferences(text)) return undefined;
  Expand(text, &undefined);
  return undefined;
}
