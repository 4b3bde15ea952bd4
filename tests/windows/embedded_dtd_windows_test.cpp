#include <gtest/gtest.h>

#include "platform/embedded_dtd.h"
#include "script/launcher_script.h"
#include "tests/support/log_capture.h"
#include "tests/windows/windows_files.h"

namespace {

// Each test program is built with resource "#101" as the launcher has it,
// with an empty one, or without one (VANTOR_DTD_RESOURCE).
#define VANTOR_DTD_FULL 1
#define VANTOR_DTD_EMPTY 2
#define VANTOR_DTD_NONE 3

TEST(WindowsEmbeddedDtd, IsTheResourceAsBuilt) {
  LogCapture log;
  EmbeddedBytes bytes;
  const bool found = FindLauncherDtd(bytes);
#if VANTOR_DTD_RESOURCE == VANTOR_DTD_FULL
  ASSERT_TRUE(found);
  EXPECT_EQ(bytes.size, 495u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data), bytes.size),
            ReadFileText(ProgramDirectory() + "\\launcher.dtd"));
  EXPECT_EQ(log.Errors(), std::vector<std::string>());
#elif VANTOR_DTD_RESOURCE == VANTOR_DTD_EMPTY
  // Found, loaded and locked; loading a script refuses its size.
  ASSERT_TRUE(found);
  EXPECT_EQ(bytes.size, 0u);
  EXPECT_EQ(log.Errors(), std::vector<std::string>());
  TempFolder dir;
  WriteFileText(dir / "default.xml", "<launcherscript/>");
  ScriptDocument document;
  EXPECT_FALSE(LoadScript(dir / "default.xml", document));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Resource size incorrect."});
#else
  EXPECT_FALSE(found);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Unable to find DTD resource."});
#endif
}

}  // namespace
