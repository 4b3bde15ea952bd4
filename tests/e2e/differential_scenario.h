#pragma once
// Small random worlds for the differential tests: a game directory and a mod
// directory with a few files, and a launcher script of moves and copies
// between them, drawn from a seed so that a failing case can be made again.

#include <cstdint>
#include <string>
#include <vector>

// Where a path of a scenario lives. `other` is a directory on a second file
// system, which the script names by absolute paths.
enum class Side { game, mod, other };

// What a scenario is for: judging a script (problems are put in on purpose),
// or a session killed midway (every step should succeed, and one may be slow).
enum class Purpose { verdict, kill };

// Whether a second file system can be used for the scenario's paths.
enum class SecondFileSystem { absent, present };

// One entry laid out before anything runs.
struct LaidEntry {
  Side side;
  std::string path;  // relative to its side's directory, '/'-separated, as on disk
  // A symbolic link leads, by an absolute path, to `target` on `targetSide`
  // (nowhere for an empty `target`); a FIFO is neither file nor directory.
  enum class Kind { file, directory, program, link, fifo } kind = Kind::file;
  std::string content;  // files: their bytes, unless `size` asks for a big one
  size_t size = 0;      // a big file of this many bytes, unique to the scenario
  unsigned mode = 0;    // permission bits, when not the usual ones
  Side targetSide = Side::game;
  std::string target;
};

// A path as the script writes it.
struct WrittenName {
  Side side;
  std::string text;          // relative to the side's directory; maybe in other letter case, with '\\' or ".."
  std::string dirAttribute;  // the `dir` attribute: "game" or "mod" (for `other`, either: the path is absolute)
};

struct PlannedStep {
  enum class Method { move, copy } method;
  WrittenName source, destination;
  std::string problem;  // what was done on purpose to make it fail; empty for none
};

struct Scenario {
  std::uint64_t seed = 0;
  bool modOnOtherFileSystem = false;
  std::string gameDirText = "game";  // below the world's directory, as written
  std::string modDirText = "mod";
  std::string mode = "game";  // the default mode's program, as written
  std::vector<LaidEntry> entries;
  std::vector<PlannedStep> steps;  // in script order

  bool UsesOtherFileSystem() const;
  int Moves() const;
  // Everything above, for a failure message.
  std::string Describe() const;
};

// What kill scenarios may hold: every shape, or, to tell a fault of names or
// directories from any other, only paths spelled as on disk and no
// directory moved.
enum class KillScope { plainNames, everything };

// The scenario of `seed`. A kill scenario has no deliberate problem; with a
// second file system it may move or copy a big file across it, a slow step
// to be caught in.
Scenario MakeScenario(std::uint64_t seed, Purpose purpose, SecondFileSystem second,
                      KillScope scope = KillScope::plainNames);

// A small, fast generator whose numbers are the same on every platform.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : m_state(seed) {}
  std::uint64_t Next();
  // From 0 to n - 1; 0 when n is not positive.
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::uint64_t m_state;
};
