#include "script/xml_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "script/xml_parsing.h"

namespace {

ScriptDocument Parse(const std::string& text) { return ParseScriptText(text.data(), text.size()); }

std::string IdOf(const xmlNode* element) { return AttributeValue(element, "id"); }

TEST(FindFirstElement, SearchesEachChildsDescendantsBeforeTheNextChild) {
  ScriptDocument document = Parse("<r><a><b><x id='1'/></b></a><x id='2'><x id='3'/></x></r>");
  EXPECT_EQ(IdOf(FindFirstElement(RootElement(document.get()), "x")), "1");
}

TEST(FindFirstElement, LeavesOutTheParentItself) {
  ScriptDocument document = Parse("<x id='outer'><y/><x id='inner'/></x>");
  EXPECT_EQ(IdOf(FindFirstElement(RootElement(document.get()), "x")), "inner");
}

TEST(FindFirstElement, StaysBelowTheParent) {
  ScriptDocument document = Parse("<r><a><b/></a><x id='outside'/></r>");
  const xmlNode* a = FindFirstElement(RootElement(document.get()), "a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(FindFirstElement(a, "x"), nullptr);
  EXPECT_EQ(FindFirstElement(FindFirstElement(a, "b"), "x"), nullptr);
}

TEST(FindFirstElement, IgnoresAsciiLetterCaseOnly) {
  ScriptDocument document = Parse("<r><!--modes--><Modes id='1'/><\xc3\xa9t\xc3\xa9 id='2'/></r>");
  const xmlNode* root = RootElement(document.get());
  EXPECT_EQ(IdOf(FindFirstElement(root, "mODES")), "1");
  EXPECT_EQ(IdOf(FindFirstElement(root, "\xc3\xa9t\xc3\xa9")), "2");
  EXPECT_EQ(FindFirstElement(root, "\xc3\x89T\xc3\x89"), nullptr);
}

TEST(FindFirstElement, DoesNotEnterEntityReferences) {
  ScriptDocument document = Parse("<!DOCTYPE r [<!ENTITY e '<x/>'>]><r>&e;<a/></r>");
  const xmlNode* root = RootElement(document.get());
  EXPECT_EQ(FindFirstElement(root, "x"), nullptr);
  EXPECT_NE(FindFirstElement(root, "a"), nullptr);
}

TEST(FindFirstElement, GivesNothingForNoParentOrNoMatch) {
  ScriptDocument document = Parse("<r><a/></r>");
  EXPECT_EQ(FindFirstElement(nullptr, "a"), nullptr);
  EXPECT_EQ(FindFirstElement(RootElement(document.get()), "b"), nullptr);
}

struct TextCase {
  const char* content;
  const char* text;
};

TEST(FirstChildText, GivesTheFirstChildsContentWhateverItsKind) {
  const TextCase cases[] = {
      {"C:\\Games\\TheGame", "C:\\Games\\TheGame"},
      {"  game.exe \n", "  game.exe \n"},
      {"<!--note-->game.exe", "note"},
      {"<![CDATA[a<b]]>c", "a<b"},
      {"<?pi data?>x", "data"},
      {"a&amp;b&#x41;&lt;", "a&bA<"},
      {"<x>inner</x>after", ""},
      {"&e;after", ""},
      {"", ""},
  };
  for (const TextCase& textCase : cases) {
    SCOPED_TRACE(textCase.content);
    ScriptDocument document =
        Parse(std::string("<!DOCTYPE g [<!ENTITY e 'entity text'>]><g>") + textCase.content + "</g>");
    EXPECT_EQ(FirstChildText(RootElement(document.get())), textCase.text);
  }
  EXPECT_EQ(FirstChildText(nullptr), "");
}

TEST(AttributeValue, MatchesTheNameExactly) {
  ScriptDocument document = Parse("<m Param='upper' param='a&amp;b&#x41;' xmlns:n='urn:n' n:dir='ns'/>");
  const xmlNode* m = RootElement(document.get());
  EXPECT_EQ(AttributeValue(m, "param"), "a&bA");
  EXPECT_EQ(AttributeValue(m, "Param"), "upper");
  EXPECT_EQ(AttributeValue(m, "PARAM"), "");
  EXPECT_EQ(AttributeValue(m, "dir"), "");
  EXPECT_EQ(AttributeValue(nullptr, "param"), "");
}

TEST(AttributeValue, TakesNoDefaultFromTheDocumentsOwnDtd) {
  ScriptDocument document = Parse("<!DOCTYPE m [<!ATTLIST m param CDATA 'given'>]><m/>");
  EXPECT_EQ(AttributeValue(RootElement(document.get()), "param"), "");
}

TEST(RootElement, GivesNothingForNoDocument) { EXPECT_EQ(RootElement(nullptr), nullptr); }

}  // namespace
