// Odd command lines, hostile scripts and unusual paths. Each is either turned
// away with its message or handled correctly; the launcher never crashes or
// hangs, libxml2 prints nothing, and no file is left changed.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "tests/e2e/game_fixture.h"
#include "tests/e2e/storm_support.h"
#include "tests/e2e/usage_text.h"
#include "tests/support/file_tree.h"
#include "tests/support/text.h"

namespace {

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Everything below the world's root except the game's record.
TreeSnapshot WorldTree(const GameWorld& world) {
  TreeSnapshot tree = SnapshotTree(world.Root());
  tree.erase("record.txt");
  return tree;
}

struct ArgumentCase {
  const char* what;
  std::vector<std::string> args;
  int exitCode;
  std::string err;
  std::string gameArguments;  // the game's record after its argv[0]; only when it runs (exit code 0)
};

TEST(BadInput, OddArgumentsAreTurnedAwayOrPassedOnUnchanged) {
  GameWorld world;
  world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(), ""));
  WriteFile(world.Cwd() + "/sk\xe9.xml", ReadFile(world.Cwd() + "/default.xml"));
  const std::string huge(100000, 'x');
  const std::string notFound = "' (error 2: no such file or directory)\n";
  const std::string undefined = "\" passed to program was not defined in script \"default.xml\".\n";
  const ArgumentCase cases[] = {
      {"an empty stray argument", {""}, 255, "Unexpected parameter ''\n" + std::string(kUsage)},
      {"an empty script path", {"-f", ""}, 255, "vantor: can't open file '" + notFound},
      {"empty game options", {"-p", ""}, 0, "", ""},
      {"a 100 KB script path",
       {"-f", huge},
       255,
       "vantor: can't open file '" + huge + "' (error 36: file name too long)\n"},
      {"a 100 KB mode", {"-m", huge}, 255, "vantor: Mode \"" + huge + undefined},
      {"100 KB of game options", {"-p", huge}, 0, "", "arg[1]=" + huge + "\n"},
      {"a 100 KB stray argument", {huge}, 255, "Unexpected parameter '" + huge + "'\n" + kUsage},
      {"a script path that is not UTF-8",
       {"-f", "\xff\xfe.xml"},
       255,
       "vantor: can't open file '\\377\\376.xml" + notFound},
      {"a script whose name is not UTF-8", {"-f", "sk\xe9.xml"}, 0, "", ""},
      {"a mode that is not UTF-8", {"-m", "\xff"}, 255, "vantor: Mode \"\\377" + undefined},
      {"game options that are not UTF-8", {"-p", "\xff\xfe -\xe9"}, 0, "", "arg[1]=\xff\xfe\narg[2]=-\xe9\n"},
      {"a script path with a line break", {"-f", "a\nb.xml"}, 255, "vantor: can't open file 'a\nb.xml" + notFound},
      {"a mode with a line break", {"-m", "a\nb"}, 255, "vantor: Mode \"a\nb" + undefined},
      {"game options with line breaks", {"-p", "-a\n-b\r\n"}, 0, "", "arg[1]=-a\narg[2]=-b\n"},
  };
  const TreeSnapshot before = WorldTree(world);
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(world.RecordPath().c_str());
    LaunchOutcome run = world.Run({.args = c.args});
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(
        world.Record(),
        c.exitCode == 0 ? "arg[0]=" + world.GameDir() + "/game\n" + c.gameArguments + "cwd=" + world.Cwd() + "\n" : "");
    EXPECT_TRUE(SameTree(WorldTree(world), before));
  }
}

// GTK would take these out of the command line and act on them; the launcher
// must see them as any other argument, with a display and without.
TEST(BadInput, ToolkitOptionsAreTheLaunchersToJudge) {
  GameWorld world;
  world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(), ""));
  const std::string options[] = {"--display=:0",       "--name", "--class=x", "--gtk-module=foo",
                                 "--g-fatal-warnings", "--sync"};
  for (bool display : {false, true}) {
    if (display && !HaveDisplay()) continue;
    for (const std::string& option : options) {
      SCOPED_TRACE(option + (display ? " with a display" : ""));
      const std::string unknown = "Unknown option '" + option.substr(0, option.find('=')) + "'\n";
      LaunchOutcome refused = world.Run({.args = {option}, .withDisplay = display});
      EXPECT_EQ(refused.exitCode, 255);
      if (display) {
        ASSERT_EQ(refused.dialogs.size(), 2u);
        EXPECT_EQ(refused.dialogs[0].message, unknown);
        EXPECT_EQ(refused.dialogs[1].message, kUsage);
        EXPECT_EQ(refused.err, "");
      } else {
        EXPECT_EQ(refused.err, unknown + kUsage);
      }
      // The toolkit-option cases the launch tests already run with a display
      // are not repeated here.
      if (display && option != "--g-fatal-warnings" && option != "--sync") continue;
      std::remove(world.RecordPath().c_str());
      LaunchOutcome passed = world.Run({.args = {"-p", option}, .withDisplay = display});
      EXPECT_EQ(passed.exitCode, 0);
      EXPECT_EQ(passed.err, "");
      EXPECT_TRUE(passed.dialogs.empty());
      EXPECT_TRUE(Contains(world.Record(), "arg[1]=" + option + "\n")) << world.Record();
    }
  }
}

// A TCP port on the loopback interface that records whether anyone connected.
class ListeningPort {
 public:
  ListeningPort() : m_fd(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(m_fd, 8) == 0 &&
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      m_port = ntohs(address.sin_port);
  }
  ~ListeningPort() { close(m_fd); }
  int Port() const { return m_port; }
  bool Contacted() const {
    int connection = accept(m_fd, nullptr, nullptr);
    if (connection < 0) return false;
    close(connection);
    return true;
  }

 private:
  int m_fd;
  int m_port = 0;
};

// Ten entities, each ten references to the one before: a billion "lol"s.
std::string LaughsSubset() {
  std::string subset = "<!DOCTYPE launcherscript [<!ENTITY lol0 'lol'>";
  for (int level = 1; level <= 9; ++level)
    subset +=
        "<!ENTITY lol" + std::to_string(level) + " '" + Repeated("&lol" + std::to_string(level - 1) + ";", 10) + "'>";
  return subset + "]>";
}

// Bytes that come with no '<', so that not even a recovering parser finds an element.
std::string Garbage() {
  std::mt19937 random(7);
  std::string bytes;
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>(random() % 256);
  for (char& byte : bytes)
    if (byte == '<') byte = '\0';
  return bytes;
}

struct ScriptCase {
  const char* what;
  std::string path;  // as given with -f
  std::string text;  // written to the path unless empty
  std::string err;
};

// Every script is run with an undefined mode, so that one which loads and
// passes validation ends start-up with the undefined-mode message, and
// nothing is ever staged or started.
TEST(BadInput, HostileScriptsStopStartUpWithTheirReasonAndTouchNothing) {
  GameWorld world;
  const std::string secretDir = world.Root() + "/secret";
  WriteFile(secretDir + "/secret.txt", "SECRET");
  WriteFile(secretDir + "/subset.dtd", "<!ELEMENT launcherscript ANY><!ENTITY leak 'SECRET'>");
  ListeningPort web;
  ASSERT_NE(web.Port(), 0);
  const std::string site = "http://127.0.0.1:" + std::to_string(web.Port());
  DirectoryWatch opened;
  opened.Watch(secretDir, IN_OPEN);
  ASSERT_TRUE(opened.Usable());

  const std::string modes = "<modes><defaultmode>game</defaultmode></modes>";
  const std::string valid = "<launcherscript>" + modes + "</launcherscript>";
  auto withGameDir = [&modes](const std::string& prolog, const std::string& gamedir) {
    return prolog + "<launcherscript><gamedir>" + gamedir + "</gamedir>" + modes + "</launcherscript>";
  };
  auto withModeName = [](const std::string& prolog, const std::string& name) {
    return prolog + "<launcherscript><modes><defaultmode>game</defaultmode><mode param=\"" + name +
           "\">x</mode></modes></launcherscript>";
  };
  auto withFile = [&modes](const std::string& file) {
    return "<launcherscript>" + modes + "<files>" + file + "</files></launcherscript>";
  };
  const std::string bigEntity = "<!DOCTYPE launcherscript [<!ENTITY big '" + std::string(100000, 'x') + "'>]>";
  std::string utf16 = "\xff\xfe";
  for (char c : valid) utf16 += std::string{c, '\0'};
  mkfifo((world.Cwd() + "/fifo").c_str(), 0600);
  TempDir apart;  // out of the snapshots, which cannot walk a link loop
  const std::string loop = apart / "loop";
  symlink("loop", loop.c_str());
  WriteFile(world.Cwd() + "/valid.xml", valid);
  symlink("valid.xml", (world.Cwd() + "/link.xml").c_str());

  auto notValid = [](const std::string& path) { return "vantor: XML file \"" + path + "\" is not valid.\n"; };
  auto loaded = [](const std::string& path) {
    return "vantor: Mode \"nosuch\" passed to program was not defined in script \"" + path + "\".\n";
  };
  const std::string s = "s.xml";
  const ScriptCase cases[] = {
      {"recoverable: the end tags missing", s, "<launcherscript>" + modes, loaded(s)},
      {"recoverable: a stray end tag", s,
       "<launcherscript><modes><defaultmode>game</defaultmode></oops></modes></launcherscript>", loaded(s)},
      {"recoverable: a bare ampersand", s, withGameDir("", "a & b"), loaded(s)},
      {"recoverable, then invalid: a file without its dest", s,
       withFile("<file method=\"move\"><src dir=\"mod\">a</src></file>"), notValid(s)},
      {"unrecoverable: words without markup", s, "just words", notValid(s)},
      {"unrecoverable: markup noise", s, "<<<>>> </", notValid(s)},
      {"unrecoverable: a byte order mark alone", s, "\xef\xbb\xbf", notValid(s)},
      {"binary garbage", s, Garbage(), notValid(s)},
      {"nesting 100,000 deep", s,
       "<launcherscript>" + Repeated("<a>", 100000) + Repeated("</a>", 100000) + modes + "</launcherscript>",
       notValid(s)},
      {"an entity bomb in a text", s, withGameDir(LaughsSubset(), "&lol9;"), notValid(s)},
      {"an entity bomb in a mode name", s, withModeName(LaughsSubset(), "&lol9;"), loaded(s)},
      {"a gigabyte of entity references in a mode name", s, withModeName(bigEntity, Repeated("&big;", 10000)),
       loaded(s)},
      {"an external entity naming a local file", s,
       withGameDir("<!DOCTYPE launcherscript [<!ENTITY x SYSTEM '" + secretDir + "/secret.txt'>]>", "&x;"), loaded(s)},
      {"an external parameter entity naming a local file", s,
       withGameDir("<!DOCTYPE launcherscript [<!ENTITY % p SYSTEM '" + secretDir + "/subset.dtd'>%p;]>", "&leak;"),
       loaded(s)},
      {"an external subset naming a local file", s,
       withGameDir("<!DOCTYPE launcherscript SYSTEM '" + secretDir + "/subset.dtd'>", "&leak;"), loaded(s)},
      {"an external entity naming a web address", s,
       withGameDir("<!DOCTYPE launcherscript [<!ENTITY x SYSTEM '" + site + "/x'>]>", "&x;"), loaded(s)},
      {"an external subset naming a web address", s,
       withGameDir("<!DOCTYPE launcherscript SYSTEM '" + site + "/x.dtd'>", "x"), loaded(s)},
      {"bytes that are not UTF-8", s, withGameDir("", "\xff\xfe\x80"), loaded(s)},
      {"bytes that are not UTF-8 in a script declared UTF-8", s,
       withGameDir("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "caf\xe9"), loaded(s)},
      {"a script in UTF-16", s, utf16, loaded(s)},
      {"a method outside its enumeration", s,
       withFile("<file method=\"link\"><src dir=\"mod\">a</src><dest dir=\"game\">a</dest></file>"), notValid(s)},
      {"a method in another letter case", s,
       withFile("<file method=\"Move\"><src dir=\"mod\">a</src><dest dir=\"game\">a</dest></file>"), notValid(s)},
      {"a dir outside its enumeration", s,
       withFile("<file method=\"copy\"><src dir=\"data\">a</src><dest dir=\"game\">a</dest></file>"), notValid(s)},
      {"an element name in another letter case", s,
       "<launcherscript><GameDir>x</GameDir>" + modes + "</launcherscript>", notValid(s)},
      {"a root element name in another letter case", s, "<LauncherScript>" + modes + "</LauncherScript>", notValid(s)},
      {"an attribute name in another letter case", s,
       withFile("<file METHOD=\"move\"><src dir=\"mod\">a</src><dest dir=\"game\">a</dest></file>"), notValid(s)},
      {"a FIFO without a writer", "fifo", "", "vantor: can't open file 'fifo' (error 22: invalid argument)\n"},
      {"an endless device", "/dev/zero", "", "vantor: can't open file '/dev/zero' (error 22: invalid argument)\n"},
      {"a symbolic link loop", loop, "",
       "vantor: can't open file '" + loop + "' (error 40: too many levels of symbolic links)\n"},
      {"a symbolic link to a valid script", "link.xml", "", loaded("link.xml")},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.text.empty()) WriteFile(world.Cwd() + "/" + c.path, c.text);
    const TreeSnapshot before = WorldTree(world);
    opened.Forget();
    LaunchOutcome run = world.Run({.args = {"-f", c.path, "-m", "nosuch"}, .timeoutSeconds = 20});
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    opened.Collect();
    EXPECT_TRUE(opened.Events().empty()) << "read " << opened.Events().front().name;
    EXPECT_FALSE(web.Contacted());
    EXPECT_EQ(world.Record(), "");
    EXPECT_TRUE(SameTree(WorldTree(world), before));
  }
}

using StagedFiles = std::map<std::string, std::string>;  // path -> the content the game finds there

struct PathCase {
  const char* what;
  std::function<std::string(const GameWorld&)> prepare;  // makes the files, gives the <files> content
  std::function<StagedFiles(const GameWorld&)> staged;   // what the game finds; empty when a step fails
  std::function<std::string(const GameWorld&)> failure;  // the failed step's message
};

// Paths that lead out of the two directories, through links, or deep and
// long: staged where they lead and put back exactly.
TEST(BadInput, UnusualPathsAreStagedAndRestoredExactly) {
  const std::string name255 = std::string(251, 'n') + ".txt";
  const std::string accented255 = Repeated("\xc3\xa9", 127) + "x";  // 255 bytes, 128 characters
  const std::string deep = Repeated("d/", 100);
  auto none = [](const GameWorld&) { return StagedFiles(); };
  auto fine = [](const GameWorld&) { return std::string(); };
  const PathCase cases[] = {
      {"\"..\" in the file texts",
       [](const GameWorld& w) {
         WriteFile(w.Root() + "/shared/x.txt", "shared");
         WriteFile(w.ModDir() + "/b.txt", "b");
         std::filesystem::create_directories(w.GameDir() + "/sub");
         return FileElement("copy", "mod", "..\\shared\\x.txt", "game", "sub\\..\\x.txt") +
                FileElement("move", "mod", "a/../b.txt", "game", "./sub/./b.txt");
       },
       [](const GameWorld& w) {
         return StagedFiles{{w.GameDir() + "/x.txt", "shared"}, {w.GameDir() + "/sub/b.txt", "b"}};
       },
       fine},
      {"absolute paths outside both directories",
       [](const GameWorld& w) {
         WriteFile(w.Root() + "/elsewhere/a.txt", "a");
         WriteFile(w.ModDir() + "/b.txt", "b");
         return FileElement("move", "mod", w.Root() + "/elsewhere/a.txt", "game", "a.txt") +
                FileElement("copy", "mod", "b.txt", "game", w.Root() + "/elsewhere/b.txt");
       },
       [](const GameWorld& w) {
         return StagedFiles{{w.GameDir() + "/a.txt", "a"}, {w.Root() + "/elsewhere/b.txt", "b"}};
       },
       fine},
      {"symbolic links in the game directory that lead outside it",
       [](const GameWorld& w) {
         WriteFile(w.Root() + "/outside/target.txt", "target");
         WriteFile(w.ModDir() + "/c.txt", "c");
         symlink("../outside", (w.GameDir() + "/out").c_str());
         symlink((w.Root() + "/outside/target.txt").c_str(), (w.GameDir() + "/link.txt").c_str());
         return FileElement("copy", "mod", "c.txt", "game", "out/c.txt") +
                FileElement("move", "game", "link.txt", "mod", "moved-link.txt") +
                FileElement("copy", "game", "out/target.txt", "mod", "target-copy.txt");
       },
       [](const GameWorld& w) {
         return StagedFiles{{w.Root() + "/outside/c.txt", "c"},
                            {w.ModDir() + "/moved-link.txt", "target"},
                            {w.ModDir() + "/target-copy.txt", "target"}};
       },
       fine},
      {"names of 255 bytes",
       [&](const GameWorld& w) {
         WriteFile(w.ModDir() + "/" + name255, "long");
         WriteFile(w.ModDir() + "/" + accented255, "accented");
         return FileElement("copy", "mod", name255, "game", name255) +
                FileElement("move", "mod", accented255, "game", accented255);
       },
       [&](const GameWorld& w) {
         return StagedFiles{{w.GameDir() + "/" + name255, "long"}, {w.GameDir() + "/" + accented255, "accented"}};
       },
       fine},
      {"trees 100 levels deep",
       [&](const GameWorld& w) {
         WriteFile(w.ModDir() + "/" + deep + "copied.txt", "deep copy");
         WriteFile(w.ModDir() + "/" + deep + "moved.txt", "deep move");
         std::filesystem::create_directories(w.GameDir() + "/" + deep);
         return FileElement("copy", "mod", deep + "copied.txt", "game", deep + "copied.txt") +
                FileElement("move", "mod", deep + "moved.txt", "game", deep + "moved.txt");
       },
       [&](const GameWorld& w) {
         return StagedFiles{{w.GameDir() + "/" + deep + "copied.txt", "deep copy"},
                            {w.GameDir() + "/" + deep + "moved.txt", "deep move"}};
       },
       fine},
      {"a name of 256 bytes",
       [&](const GameWorld& w) {
         WriteFile(w.ModDir() + "/x.txt", "x");
         return FileElement("copy", "mod", "x.txt", "game", name255 + "n");
       },
       none,
       [&](const GameWorld& w) {
         return "vantor: Failed to copy the file '" + w.ModDir() + "/x.txt' to '" + w.GameDir() + "/" + name255 +
                "n' (error 36: file name too long)\n";
       }},
      {"a dangling symbolic link leading outside, as a destination",
       [](const GameWorld& w) {
         WriteFile(w.ModDir() + "/c.txt", "c");
         std::filesystem::create_directories(w.Root() + "/outside");
         symlink((w.Root() + "/outside/never.txt").c_str(), (w.GameDir() + "/dangling").c_str());
         return FileElement("copy", "mod", "c.txt", "game", "dangling");
       },
       none,
       [](const GameWorld& w) {
         return "vantor: Failed to copy the file '" + w.ModDir() + "/c.txt' to '" + w.GameDir() +
                "/dangling' (error 17: file exists)\n";
       }},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameWorld world;
    world.WriteScript(ScriptWithFiles(world.GameDir(), world.ModDir(), c.prepare(world)));
    const TreeSnapshot before = WorldTree(world);
    const StagedFiles staged = c.staged(world);
    std::string look, seen;
    for (const auto& [path, content] : staged) {
      look += path + ":";
      seen += "file " + path + "=" + content + "\n";
    }
    LaunchOutcome run = world.Run({.env = {{"FAKE_GAME_LOOK", look}}});
    EXPECT_EQ(run.exitCode, 0);
    const std::string failure = c.failure(world);
    EXPECT_EQ(run.err, failure.empty() ? failure : failure + kNotStartedLine);
    if (staged.empty()) {
      EXPECT_EQ(world.Record(), "");
    } else {
      EXPECT_TRUE(Contains(world.Record(), seen)) << world.Record();
    }
    EXPECT_TRUE(SameTree(WorldTree(world), before));
  }
}

}  // namespace
