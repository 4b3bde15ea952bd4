// The launcher speaks the player's language where the build has a catalog
// for it: on standard error, in its boxes and their titles, and in the
// system's own words for an error. The C locale, and a language without a
// catalog, get the English; so does a text a catalog lacks.
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <filesystem>

#include "tests/e2e/game_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_dir.h"

namespace {

const char kValidScript[] = "<launcherscript><modes><defaultmode>game</defaultmode></modes></launcherscript>";

LaunchOutcome RunIn(const TempDir& cwd, const std::string& language, std::vector<std::string> args,
                    bool withDisplay = false, const std::string& program = "") {
  return RunLauncher({.args = std::move(args),
                      .cwd = cwd.Path(),
                      .env = {{"LANG", language}},
                      .withDisplay = withDisplay,
                      .program = program});
}

bool SystemHasLocale(const char* name) {
  const locale_t locale = newlocale(LC_MESSAGES_MASK, name, nullptr);
  if (locale == nullptr) return false;
  freelocale(locale);
  return true;
}

TEST(PlayersLanguage, AMessageIsInThePlayersLanguage) {
  TempDir cwd;
  WriteFile(cwd / "default.xml", kValidScript);
  const struct {
    const char* language;
    const char* err;
  } cases[] = {
      {"de_DE.UTF-8", "vantor: Der übergebene Modus \"edit\" ist im Skript \"default.xml\" nicht definiert.\n"},
      {"zh_CN.UTF-8", "vantor: 传给程序的模式 \"edit\" 未在脚本 \"default.xml\" 中定义。\n"},
      {"C", "vantor: Mode \"edit\" passed to program was not defined in script \"default.xml\".\n"},
      {"sw_KE.UTF-8", "vantor: Mode \"edit\" passed to program was not defined in script \"default.xml\".\n"},
  };
  for (const auto& c : cases) {
    const LaunchOutcome run = RunIn(cwd, c.language, {"-m", "edit"});
    EXPECT_EQ(run.exitCode, 255) << c.language;
    EXPECT_EQ(run.err, c.err) << c.language;
  }
}

// The system's words follow the same language, where the system has that
// locale; their first letter is lowered in the language's own way.
TEST(PlayersLanguage, TheSystemsOwnWordsFollowTheLanguage) {
  const struct {
    const char* language;
    const char* err;
  } cases[] = {
      {"de_DE.UTF-8",
       "vantor: kann Datei 'nosuch.xml' nicht öffnen (Fehler 2: datei oder Verzeichnis nicht gefunden)\n"},
      {"ru_RU.UTF-8", "vantor: не удаётся открыть файл 'nosuch.xml' (ошибка 2: нет такого файла или каталога)\n"},
  };
  TempDir cwd;
  for (const auto& c : cases) {
    if (!SystemHasLocale(c.language)) {
      ADD_FAILURE() << c.language << " is not generated: scripts/install-deps makes it";
      continue;
    }
    EXPECT_EQ(RunIn(cwd, c.language, {"-f", "nosuch.xml"}).err, c.err);
  }
}

TEST(PlayersLanguage, TheBoxAndItsTitleAreInThePlayersLanguage) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display: run the suite under xvfb-run";
  TempDir cwd;
  WriteFile(cwd / "default.xml", kValidScript);
  const LaunchOutcome run = RunIn(cwd, "ru_RU.UTF-8", {"-m", "edit"}, true);
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_EQ(run.dialogs[0].title, "Ошибка Vantor");
  EXPECT_EQ(run.dialogs[0].message, "Режим \"edit\", переданный программе, не определён в скрипте \"default.xml\".");
  EXPECT_EQ(run.err, "");
}

// A catalog that lacks a text (one not yet brought up to date) shows the
// English for that text alone.
TEST(PlayersLanguage, ATextTheCatalogLacksStaysEnglish) {
  TempDir dir;
  const std::string bin = dir / "bin";
  std::filesystem::create_directories(bin + "/locale/de/LC_MESSAGES");
  std::filesystem::copy_file(LauncherPath(), bin + "/vantor");
  WriteFile(dir / "de.po",
            "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
            "msgid \"XML file \\\"%s\\\" is not valid.\"\nmsgstr \"Die Datei \\\"%s\\\" ist kein gültiges Skript.\"\n");
  const std::string compile = "msgfmt -o '" + bin + "/locale/de/LC_MESSAGES/vantor.mo' '" + (dir / "de.po") + "'";
  ASSERT_EQ(std::system(compile.c_str()), 0);
  TempDir cwd;
  WriteFile(cwd / "default.xml", kValidScript);
  WriteFile(cwd / "bad.xml", "<launcherscript/>");
  EXPECT_EQ(RunIn(cwd, "de_DE.UTF-8", {"-f", "bad.xml"}, false, bin + "/vantor").err,
            "vantor: Die Datei \"bad.xml\" ist kein gültiges Skript.\n");
  EXPECT_EQ(RunIn(cwd, "de_DE.UTF-8", {"-m", "edit"}, false, bin + "/vantor").err,
            "vantor: Mode \"edit\" passed to program was not defined in script \"default.xml\".\n");
}

}  // namespace
