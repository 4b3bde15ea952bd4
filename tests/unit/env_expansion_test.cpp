#include "script/env_expansion.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "tests/support/scoped_environment.h"

namespace {

struct ExpansionCase {
  const char* text;
  const char* expected;
};

class EnvExpansion : public ::testing::Test {
 protected:
  ScopedEnvironmentVariable m_dir{"VANTOR_TEST_DIR", "Mods"};
  ScopedEnvironmentVariable m_empty{"VANTOR_TEST_EMPTY", ""};
  ScopedEnvironmentVariable m_nested{"VANTOR_TEST_NESTED", "$VANTOR_TEST_DIR%VANTOR_TEST_DIR%"};
  ScopedEnvironmentVariable m_digits{"1", "one"};
  ScopedEnvironmentVariable m_undefined{"VANTOR_TEST_UNDEFINED", std::nullopt};
};

TEST_F(EnvExpansion, ExpandsEveryFormOfReference) {
  const ExpansionCase cases[] = {
      {"%VANTOR_TEST_DIR%\\x", "Mods\\x"},
      {"$VANTOR_TEST_DIR/x", "Mods/x"},
      {"$(VANTOR_TEST_DIR)x", "Modsx"},
      {"${VANTOR_TEST_DIR}x", "Modsx"},
      {"a\\%VANTOR_TEST_DIR%\\$VANTOR_TEST_DIR\\${VANTOR_TEST_DIR}", "a\\Mods\\Mods\\Mods"},
      {"$VANTOR_TEST_DIR.ini", "Mods.ini"},
      {"%VANTOR_TEST_DIR%%VANTOR_TEST_DIR%", "ModsMods"},
      {"a/%VANTOR_TEST_EMPTY%/b", "a//b"},
      {"$1$(1)", "oneone"},
      {"%VANTOR_TEST_NESTED%", "$VANTOR_TEST_DIR%VANTOR_TEST_DIR%"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandEnvironmentReferences(c.text), c.expected) << c.text;
}

TEST_F(EnvExpansion, KeepsUndefinedAndMalformedReferencesAsWrittenSilently) {
  const ExpansionCase cases[] = {
      {"%VANTOR_TEST_UNDEFINED%\\x", "%VANTOR_TEST_UNDEFINED%\\x"},
      {"$VANTOR_TEST_UNDEFINED/$(VANTOR_TEST_UNDEFINED)/${VANTOR_TEST_UNDEFINED}",
       "$VANTOR_TEST_UNDEFINED/$(VANTOR_TEST_UNDEFINED)/${VANTOR_TEST_UNDEFINED}"},
      {"%VANTOR_TEST_UNDEFINED%VANTOR_TEST_DIR%", "%VANTOR_TEST_UNDEFINED%VANTOR_TEST_DIR%"},
      {"${VANTOR_TEST_DIR", "${VANTOR_TEST_DIR"},
      {"$(VANTOR_TEST_DIR/x", "$(VANTOR_TEST_DIR/x"},
      {"${VANTOR_TEST_DIR)", "${VANTOR_TEST_DIR)"},
      {"%VANTOR_TEST_DIR", "%VANTOR_TEST_DIR"},
      {"100% sure", "100% sure"},
      {"%%VANTOR_TEST_DIR%", "%Mods"},
      {"a$", "a$"},
      {"$/x$$", "$/x$$"},
      {"${}$()%%", "${}$()%%"},
      {"%VANTOR TEST%", "%VANTOR TEST%"},
      {"caf\xe9 $", "caf\xe9 $"},
  };
  LogCapture log;
  for (const auto& c : cases) EXPECT_EQ(ExpandEnvironmentReferences(c.text), c.expected) << c.text;
  EXPECT_TRUE(log.Errors().empty());
}

// Exactly the references the expansion leaves as written because their
// variable is undefined: not the defined ones, nor what only looks like the
// start of a reference.
TEST_F(EnvExpansion, NamesTheReferencesLeftForAnUndefinedVariable) {
  const struct {
    const char* text;
    std::vector<std::pair<std::string, std::string>> undefined;  // name, as written
  } cases[] = {
      {"%VANTOR_TEST_DIR%\\$VANTOR_TEST_EMPTY\\x", {}},
      {"%VANTOR_TEST_UNDEFINED%\\x", {{"VANTOR_TEST_UNDEFINED", "%VANTOR_TEST_UNDEFINED%"}}},
      {"$VANTOR_TEST_UNDEFINED/$(VANTOR_TEST_DIR)/${VANTOR_TEST_UNDEFINED}.ini",
       {{"VANTOR_TEST_UNDEFINED", "$VANTOR_TEST_UNDEFINED"}, {"VANTOR_TEST_UNDEFINED", "${VANTOR_TEST_UNDEFINED}"}}},
      {"$(VANTOR_TEST_UNDEFINED)", {{"VANTOR_TEST_UNDEFINED", "$(VANTOR_TEST_UNDEFINED)"}}},
      {"%VANTOR_TEST_UNDEFINED%VANTOR_TEST_DIR%", {{"VANTOR_TEST_UNDEFINED", "%VANTOR_TEST_UNDEFINED%"}}},
      {"${VANTOR_TEST_UNDEFINED", {}},
      {"%VANTOR_TEST_UNDEFINED", {}},
      {"100% sure $ %VANTOR TEST%", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const UndefinedReference& reference : UndefinedEnvironmentReferences(c.text))
      found.emplace_back(reference.name, reference.written);
    EXPECT_EQ(found, c.undefined) << c.text;
    // Each one is still in the expanded text, as written.
    for (const auto& [name, written] : c.undefined)
      EXPECT_NE(ExpandEnvironmentReferences(c.text).find(written), std::string::npos) << c.text;
  }
}

}  // namespace
