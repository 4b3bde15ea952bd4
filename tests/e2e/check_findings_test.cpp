// vantor-check run as a mod maker runs it: every libxml2 problem with its
// line, each kind of finding about a staging step, and the exit status that
// tells a script ready to ship from one that is not.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "tests/e2e/game_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/text.h"

namespace {

// Runs in the world's working directory, so a script name in `args`, such as "empty.xml" after -f,
// is taken relative to it. With no arguments the checker reads default.xml.
LaunchOutcome Check(const GameWorld& world, std::vector<std::string> args,
                    std::map<std::string, std::string> env = {}) {
  Launch launch{.args = std::move(args)};
  launch.cwd = world.Cwd();
  launch.env = std::move(env);
  launch.program = CheckPath();
  return RunLauncher(launch);
}

// A real JSON parser says whether the document is one.
bool IsJson(const std::string& text) {
  // The text goes to the parser's standard input, and the verdict is its exit status, which is
  // nonzero when json.load throws. Where python3 is not installed the shell fails as well, so the
  // answer is then false for valid JSON too.
  FILE* parser = popen("python3 -c 'import json,sys; json.load(sys.stdin)' 2>/dev/null", "w");
  if (!parser) return false;
  fwrite(text.data(), 1, text.size(), parser);
  // pclose first closes the pipe, which gives the parser its end of input, and then waits for it
  // to exit.
  return pclose(parser) == 0;
}

TEST(CheckInvalidScript, EveryProblemIsListedWithItsLineInTheOrderFound) {
  GameWorld world;
  world.WriteScript(
      "<launcherscript>\n"
      "  <GameDir>x</GameDir>\n"
      "  <modes><mode param=\"e\">a</mode><defaultmode>b</defaultmode></modes>\n"
      "  <files>\n"
      "    <file method=\"Move\"><src dir=\"data\">a</src><dest>b</dest></file>\n"
      "    <file><src dir=\"game\">a</src><dest dir=\"mod\">b</dest>\n"
      "  </files>\n"
      "</launcherscript>\n");
  const TreeSnapshot before = SnapshotTree(world.Root());
  LaunchOutcome run = Check(world, {});
  EXPECT_EQ(run.exitCode, 1);
  // The whole output is compared, so a problem that is lost, repeated or out of order fails the
  // test.
  EXPECT_EQ(run.err,
            "default.xml:7: Opening and ending tag mismatch: file line 6 and files\n"
            "default.xml:8: Opening and ending tag mismatch: files line 4 and launcherscript\n"
            "default.xml:9: Premature end of data in tag launcherscript line 1\n"
            "default.xml:1: Element launcherscript content does not follow the DTD, expecting (gamedir? , moddir? , "
            "modes , files?), got (GameDir modes files )\n"
            "default.xml:2: No declaration for element GameDir\n"
            "default.xml:3: Element modes content does not follow the DTD, expecting (defaultmode , mode*), got (mode "
            "defaultmode)\n"
            "default.xml:5: Value \"Move\" for attribute method of file is not among the enumerated set\n"
            "default.xml:5: Value \"data\" for attribute dir of src is not among the enumerated set\n"
            "default.xml:5: Element dest does not carry attribute dir\n"
            "default.xml:6: Element file does not carry attribute method\n");
  EXPECT_TRUE(Contains(run.out, "default.xml: not valid")) << run.out;
  EXPECT_TRUE(SameTree(SnapshotTree(world.Root()), before));
}

// A script the parser repairs gets advice for what is wrong with it: its
// encoding, or its markup.
TEST(CheckInvalidScript, RepairedErrorsGetAdviceThatFits) {
  // In UTF-8 the byte 0xE9 announces a sequence of three bytes, but '<' follows it, so the
  // encoding is broken. In "R&D" the bytes are fine and it is the markup that fails, as & begins a
  // reference that is not finished.
  const struct {
    const char* name;
    std::string gameDir;
    std::string advice;
  } cases[] = {
      {"a byte of a script saved as ANSI", "Jeu \xe9", "save the script as UTF-8, or name its encoding"},
      {"an & written as such", "R&D", "mend the XML at the lines named: in a text write & as &amp;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameWorld world;
    world.WriteScript("<launcherscript><gamedir>" + c.gameDir +
                      "</gamedir><modes><defaultmode>g</defaultmode></modes></launcherscript>");
    const LaunchOutcome run = Check(world, {});
    EXPECT_EQ(run.exitCode, 1);
    const size_t todo = run.out.find("What to do\n");
    // Stops the test here when the section is absent, because the offset below would wrap around
    // on npos.
    ASSERT_NE(todo, std::string::npos) << run.out;
    // The heading with its line feed is 11 characters long and two more stand before the advice,
    // hence 13. Only as many characters as the expected text has are compared, so the advice may
    // go on after it.
    EXPECT_EQ(run.out.substr(todo + 13, c.advice.size()), c.advice) << run.out;
  }
}

// No default.xml is written in this world; each script is named with -f. The first three fail
// before there is anything to parse and so carry no line number, while text.xml reaches the parser
// and gets one.
TEST(CheckInvalidScript, FilesThatAreNoScriptAreNamedWithTheReason) {
  GameWorld world;
  WriteFile(world.Cwd() + "/empty.xml", "");
  WriteFile(world.Cwd() + "/text.xml", "just words");
  const struct {
    std::string script, error;
  } cases[] = {
      {"missing.xml", "missing.xml: the file cannot be opened (error 2: no such file or directory)\n"},
      {"empty.xml", "empty.xml: the file is empty\n"},
      {".", ".: the file is a directory, not a file\n"},
      {"text.xml", "text.xml:1: Start tag expected, '<' not found\n"},
  };
  for (const auto& test : cases) {
    LaunchOutcome run = Check(world, {"-f", test.script});
    EXPECT_EQ(run.exitCode, 1) << test.script;
    EXPECT_EQ(run.err, test.error);
  }
}

TEST(CheckInvalidScript, TheLauncherItselfKeepsItsSingleMessage) {
  GameWorld world;
  // Well-formed XML that breaks the DTD, since modes is required. That makes it a validity error,
  // which the checker explains by line and the launcher sums up in one sentence.
  world.WriteScript("<launcherscript><files/></launcherscript>");
  LaunchOutcome check = Check(world, {});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_TRUE(Contains(check.err, "default.xml:1: Element launcherscript content does not follow the DTD"))
      << check.err;
  LaunchOutcome launcher = world.Run({});
  EXPECT_EQ(launcher.err, "vantor: XML file \"default.xml\" is not valid.\n");
}

// One kind of finding: the world it needs, the script's files, what the
// report must say and how the check ends.
struct FindingCase {
  const char* name;
  std::function<std::string(GameWorld&)> files;  // sets the world up, gives the <file> elements
  std::string text;                              // in the text report
  std::string kind;                              // in the JSON report ("" when none)
  // Independent of `kind`: a corrected letter case and a destination outside both directories are
  // reported under a kind of their own, yet leave the status at 0.
  int exitCode;
  std::string advice = "";  // the start of what "What to do" says ("" when it says nothing)
};

TEST(CheckFindings, EachKindIsReportedAndDecidesTheExitStatus) {
  const FindingCase cases[] = {
      {"ok",
       [](GameWorld& w) {
         WriteFile(w.ModDir() + "/a.txt", "a");
         return FileElement("copy", "mod", "a.txt", "game", "a.txt");
       },
       "Ready: every step would succeed", "", 0},
      {"source missing", [](GameWorld&) { return FileElement("copy", "mod", "none.txt", "game", "a.txt"); },
       "source missing", "source-missing", 1, "put the mod's files where the script looks for them"},
      {"destination exists",
       [](GameWorld& w) {
         WriteFile(w.ModDir() + "/a.txt", "a");
         WriteFile(w.GameDir() + "/a.txt", "the player's");
         return FileElement("copy", "mod", "a.txt", "game", "a.txt");
       },
       "destination already exists", "destination-exists", 1, "a move or copy never replaces a file"},
      {"destination directory missing",
       [](GameWorld& w) {
         WriteFile(w.ModDir() + "/a.txt", "a");
         return FileElement("move", "mod", "a.txt", "game", "nodir/a.txt");
       },
       "destination directory missing (", "destination-directory-missing", 1,
       "make each destination directory that is missing"},
      {"letter case",
       [](GameWorld& w) {
         // Two things differ from the disk at once: the separator is a backslash and the letters
         // are in another case. The step still succeeds, so the finding is only a note.
         WriteFile(w.ModDir() + "/Data/Tex.txt", "a");
         return FileElement("copy", "mod", "data\\TEX.TXT", "game", "tex.txt");
       },
       "letter case corrected on disk (source written as ", "letter-case-corrected", 0},
      {"outside both directories",
       [](GameWorld& w) {
         // "../" leads from the game directory to its parent, which is allowed but worth telling
         // the mod maker.
         WriteFile(w.ModDir() + "/a.txt", "a");
         return FileElement("copy", "mod", "a.txt", "game", "../elsewhere.txt");
       },
       "destination outside both the game and the mod directory", "outside-game-and-mod", 0},
      {"destinations collide",
       [](GameWorld& w) {
         // Neither x.txt nor X.txt is on the disk beforehand. The clash shows only when the second
         // destination is compared, without regard to case, with the one the first step fills.
         WriteFile(w.ModDir() + "/a.txt", "a");
         WriteFile(w.ModDir() + "/b.txt", "b");
         return FileElement("copy", "mod", "a.txt", "game", "x.txt") +
                FileElement("copy", "mod", "b.txt", "game", "X.txt");
       },
       "destination collides with step 1", "destinations-collide", 1,
       "mend the script: two of its steps put a file in the same place"},
      {"a move that makes room for a copy",
       [](GameWorld& w) {
         // The copy is written first, yet every step is expected to succeed. That holds only if
         // the move is taken before the copy: in written order game/t.txt would still be there
         // when the copy came to it.
         WriteFile(w.GameDir() + "/t.txt", "game's");
         WriteFile(w.ModDir() + "/t.txt", "mod's");
         return FileElement("copy", "mod", "t.txt", "game", "t.txt") +
                FileElement("move", "game", "t.txt", "mod", "t.orig");
       },
       "Ready: every step would succeed", "", 0},
  };
  for (const FindingCase& test : cases) {
    SCOPED_TRACE(test.name);
    GameWorld world;
    // `test.files` lays out the disk while the script's text is being put together, so the world
    // is complete before the snapshot that follows, and the script is part of that snapshot.
    world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(), test.files(world)));
    const TreeSnapshot before = SnapshotTree(world.Root());
    LaunchOutcome text = Check(world, {});
    EXPECT_EQ(text.exitCode, test.exitCode) << text.out;
    EXPECT_TRUE(Contains(text.out, test.text)) << text.out;
    // Advice that fits the finding, and none where nothing is to be done.
    const size_t todo = text.out.find("What to do\n");
    // A report without the section counts as empty advice, which fails a case that expects some.
    // The test for npos also keeps the offset from being added to it.
    EXPECT_EQ(todo == std::string::npos ? "" : text.out.substr(todo + 13, test.advice.size()), test.advice) << text.out;
    // The same world serves both forms of the report, which works because the first run leaves the
    // disk as it was. Both must end with the same status.
    LaunchOutcome json = Check(world, {"--json"});
    EXPECT_EQ(json.exitCode, test.exitCode);
    EXPECT_TRUE(IsJson(json.out)) << json.out;
    if (!test.kind.empty()) {
      // Matches the compact form, with no space after the colon, so a change in the spacing of the
      // JSON would fail here although the document stayed valid.
      EXPECT_TRUE(Contains(json.out, "\"kind\":\"" + test.kind + "\"")) << json.out;
    }
    EXPECT_TRUE(SameTree(SnapshotTree(world.Root()), before)) << "a check without --restore touches nothing";
  }
}

TEST(CheckFindings, AMoveAcrossFileSystemsIsACopyAndADelete) {
  std::unique_ptr<TempDir> other = TempDirOnOtherFileSystem();
  if (!other) GTEST_SKIP() << "no second file system";
  GameWorld world;
  WriteFile(other->Path() + "/a.txt", "a");
  // The source is given by its full path in the other directory although its dir is "mod". One
  // step thus yields two findings, the crossing and the place outside both directories, and
  // neither of them stops the script from being ready.
  world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(),
                                    FileElement("move", "mod", other->Path() + "/a.txt", "game", "a.txt")));
  LaunchOutcome run = Check(world, {});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_TRUE(Contains(run.out, "rename across file systems: a copy and a delete")) << run.out;
  EXPECT_TRUE(Contains(run.out, "source outside both the game and the mod directory")) << run.out;
}

TEST(CheckFindings, TheModeMustBeDefinedAndItsExecutableStartable) {
  GameWorld world;
  // tools/editor does not exist yet, and the first run still ends with 0, because only the
  // selected mode's program decides the status.
  world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(), "",
                                    "<defaultmode>game</defaultmode><mode param=\"edit\">tools/editor</mode>"));
  LaunchOutcome fine = Check(world, {});
  EXPECT_EQ(fine.exitCode, 0) << fine.out;
  EXPECT_TRUE(Contains(fine.out, world.GameDir() + "/game")) << fine.out;

  LaunchOutcome missing = Check(world, {"-m", "edit"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(Contains(missing.out, world.GameDir() + "/tools/editor  missing")) << missing.out;

  // The file now exists but has no execute bit, so the report must tell "exists" from
  // "executable". The run after it also covers the option written with an equals sign.
  WriteFileWithMode(world.GameDir() + "/tools/editor", "not runnable", 0644);
  LaunchOutcome notExecutable = Check(world, {"-m=edit", "--json"});
  EXPECT_EQ(notExecutable.exitCode, 1);
  EXPECT_TRUE(Contains(notExecutable.out, "\"exists\":true,\"executable\":false,\"note\":\"\",\"selected\":true"))
      << notExecutable.out;

  // Mode names keep their letter case, unlike file names: "Edit" does not find the mode defined as
  // "edit".
  LaunchOutcome undefined = Check(world, {"-m", "Edit"});
  EXPECT_EQ(undefined.exitCode, 1);
  EXPECT_TRUE(Contains(undefined.out, "Mode \"Edit\" passed to program was not defined in script \"default.xml\"."))
      << undefined.out;
}

// Everything vantor-check writes when its output is a terminal.
std::string OnATerminal(const GameWorld& world, bool noColor) {
  const std::string program = CheckPath(), cwd = world.Cwd();
  int terminal = -1;
  // The child gets the new terminal as its standard input, output and error, and the parent reads
  // what is written there through `terminal`.
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    // The child leaves with _exit on failure, so that it does not run the exit handlers or flush
    // the buffers it inherited from the test process.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    if (noColor)
      setenv("NO_COLOR", "", 1);
    else
      unsetenv("NO_COLOR");
    execl(program.c_str(), program.c_str(), nullptr);
    _exit(127);
  }
  std::string output;
  char buffer[4096];
  // On Linux the read fails with an error, rather than returning 0, once the child's side is
  // closed, so both have to end the loop. Reading comes before waiting, as a child with more
  // output than the terminal can hold would otherwise never finish.
  for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(got));
  close(terminal);
  waitpid(child, nullptr, 0);
  return output;
}

TEST(CheckOutput, ColourOnlyOnATerminalAndWithoutNoColor) {
  GameWorld world;
  world.WriteScript(
      ScriptWithFiles(world.GameDir(), world.ModDir(), FileElement("copy", "mod", "none.txt", "game", "a.txt")));
  // The sequence 1;31 is bold red. The other two runs look for the bare start of a sequence, so a
  // colour of another kind would be caught too.
  EXPECT_TRUE(Contains(OnATerminal(world, false), "\033[1;31msource missing"));
  EXPECT_FALSE(Contains(OnATerminal(world, true), "\033["));
  EXPECT_FALSE(Contains(Check(world, {}).out, "\033["));
}

TEST(CheckCommandLine, WrongUseIsExitStatusTwoAndNeedsNoDisplay) {
  GameWorld world;
  // One letter short of --restore: an abbreviation must be refused, not completed. Status 2 sets
  // wrong use apart from 1, a script that is not ready, and no script is even written in this
  // world.
  LaunchOutcome wrong = Check(world, {"--restor"});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_TRUE(Contains(wrong.err, "Unknown option '--restor'\nUsage: vantor-check")) << wrong.err;
  LaunchOutcome help = Check(world, {"-h"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(Contains(help.out, "Usage: vantor-check")) << help.out;
}

}  // namespace

namespace {

// A game folder written through an environment variable is compared, for its
// letter case, as the launcher expands it: only a name really written in
// other letters is noted.
TEST(CheckFindings, LetterCaseIsJudgedOnTheExpandedPath) {
  // The first four spellings expand to exactly the directory on the disk, so a note about them
  // would come from comparing the text before expansion. The last expands to the root followed by
  // /GAME, which matches game only without regard to case.
  const struct {
    const char* written;
    bool noted;
  } cases[] = {{"$ROOT/game", false},
               {"%ROOT%/game", false},
               {"${ROOT}/game", false},
               {"$(ROOT)/game", false},
               {"%ROOT%/GAME", true}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.written);
    GameWorld world;
    world.WriteScript("<launcherscript><gamedir>" + std::string(test.written) +
                      "</gamedir><modes><defaultmode>game</defaultmode></modes></launcherscript>");
    // ROOT is set for the checker's run only and differs from one world to the next, which is why
    // the expected message is put together from `world.Root()`.
    const LaunchOutcome check = Check(world, {}, {{"ROOT", world.Root()}});
    EXPECT_EQ(check.exitCode, 0) << check.out;
    EXPECT_EQ(
        Contains(check.out, "letter case corrected on disk (game directory written as " + world.Root() + "/GAME)"),
        test.noted)
        << check.out;
    // Looks for the shorter text as well, so that a letter case note with another path or about
    // something else does not slip past the exact message above.
    EXPECT_EQ(Contains(check.out, "letter case corrected"), test.noted) << check.out;
  }
}

}  // namespace
