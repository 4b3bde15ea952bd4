#include "tests/e2e/differential_scenario.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <tuple>
#include <utility>

#include "tests/e2e/differential_model.h"

namespace {

using Kind = LaidEntry::Kind;
using Method = PlannedStep::Method;

const char* SideName(Side side) {
  switch (side) {
    case Side::game:
      return "game";
    case Side::mod:
      return "mod";
    case Side::other:
      return "other";
  }
  return "?";
}

template <typename T>
const T& Pick(Dice& dice, const std::vector<T>& items) {
  return items[static_cast<size_t>(dice.Below(static_cast<int>(items.size())))];
}

char FlippedCase(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return static_cast<char>(std::isupper(byte) ? std::tolower(byte) : std::toupper(byte));
}

// The same name in other letters: its last component, or now and then every
// one, with letters flipped at random and at least one flipped.
std::string CaseVariant(Dice& dice, const std::string& path) {
  std::string variant = path;
  const size_t start = dice.Chance(30) ? 0 : ParentOf(path).size();
  for (size_t i = start; i < variant.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(variant[i])) && dice.Chance(50)) variant[i] = FlippedCase(variant[i]);
  for (size_t i = start; variant == path && i < variant.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(variant[i]))) variant[i] = FlippedCase(variant[i]);
  return variant;
}

enum class LetterCase { any, asOnDisk };

struct StepDraft {
  Method method;
  Side from, to;
  std::string source, destination;      // on-disk paths, as far as the model knows
  bool destinationAsDirectory = false;  // written with a separator after it
};

struct Located {
  Side side;
  std::string path;
};

class ScenarioMaker {
 public:
  ScenarioMaker(std::uint64_t seed, Purpose purpose, SecondFileSystem second, KillScope scope)
      : m_dice(seed ^ (purpose == Purpose::kill ? 0x6b696c6cull : 0)),
        m_purpose(purpose),
        m_otherAvailable(second == SecondFileSystem::present),
        m_plainNames(purpose == Purpose::kill && scope == KillScope::plainNames) {
    m_scenario.seed = seed;
  }

  Scenario Make() {
    ChooseDirectories();
    LayOut();
    const int count = 1 + m_dice.Below(6);
    // Copies alone leave nothing a restore can tell from the player's own
    // files, so most kills are of plans with a move.
    const bool someMove = m_purpose == Purpose::kill && m_dice.Chance(80);
    const int moves = someMove ? 1 + m_dice.Below(count) : m_dice.Below(count + 1);
    std::vector<PlannedStep> moveSteps, copySteps;
    for (int i = 0; i < count; ++i) {
      PlannedStep step = Step(i < moves ? Method::move : Method::copy, i == count - 1);
      (i < moves ? moveSteps : copySteps).push_back(step);
    }
    m_scenario.mode = ChooseMode();
    Interleave(moveSteps, copySteps);
    return m_scenario;
  }

 private:
  void ChooseDirectories() {
    m_scenario.modOnOtherFileSystem = m_otherAvailable && m_dice.Chance(20);
    m_useOther = m_otherAvailable && m_dice.Chance(30);
    m_scenario.gameDirText = DirectoryText("game");
    m_scenario.modDirText = DirectoryText("mod");
  }

  std::string DirectoryText(const std::string& name) {
    std::string text = m_dice.Chance(15) ? CaseVariant(m_dice, name) : name;
    return m_dice.Chance(10) ? text + "/" : text;
  }

  void LayOut() {
    Lay(Side::game, "", Kind::directory);
    Lay(Side::mod, "", Kind::directory);
    Lay(Side::game, "game", Kind::program);
    // Names that continue a directory's name ("Data.txt", "data-") sort
    // between the directory and what lies in it.
    LaySide(Side::game, {"Data", "maps", "Data/Textures", "Sub"},
            {"readme.txt", "Config.ini", "a.txt", "B.dat", "Data/level.pak", "maps/m1.map", "Data/Textures/t.png",
             "Sub/deep.txt", "Data.txt", "maps-old.txt"});
    LaySide(Side::mod, {"data", "Maps", "extra", "data/sub"},
            {"new.txt", "Patch.ini", "a.txt", "b.DAT", "data/level.pak", "Maps/m2.map", "extra/x.cfg", "data/sub/s.txt",
             "data.txt", "data-"});
    if (m_dice.Chance(20)) Lay(Side::mod, "run", Kind::program);
    if (m_useOther) {
      Lay(Side::other, "", Kind::directory);
      LaySide(Side::other, {"deep"}, {"far.txt", "Far.bin", "deep/f.txt"});
    }
    LayBigFile();
    LayLinksAndAFifo();
    for (Side side : {Side::game, Side::mod, Side::other})
      m_laidDirectories[side] = m_model.Paths(side, Kind::directory);
  }

  // Some of the directories, then one to four of the files whose directory is there.
  void LaySide(Side side, const std::vector<std::string>& directories, const std::vector<std::string>& files) {
    for (const std::string& directory : directories)
      if (m_model.IsDirectory(side, ParentOf(directory)) && m_dice.Chance(50)) Lay(side, directory, Kind::directory);
    std::vector<std::string> candidates;
    for (const std::string& file : files)
      if (m_model.IsDirectory(side, ParentOf(file))) candidates.push_back(file);
    for (int wanted = 1 + m_dice.Below(4); wanted > 0 && !candidates.empty(); --wanted) {
      const size_t at = static_cast<size_t>(m_dice.Below(static_cast<int>(candidates.size())));
      Lay(side, candidates[at], Kind::file);
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }

  // Symbolic links, which a move takes as they are and a copy follows: to a
  // directory, to a file, to nothing, on the second file system too; and a
  // FIFO, which no copy can take.
  void LayLinksAndAFifo() {
    auto some = [this](Side side, Kind kind) {
      const std::vector<std::string> paths = m_model.Paths(side, kind);
      std::vector<std::string> named;
      for (const std::string& path : paths)
        if (!path.empty() && m_model.KindOf(side, path) == kind) named.push_back(path);
      return named.empty() ? std::string() : Pick(m_dice, named);
    };
    if (m_dice.Chance(35)) LayLink(Side::mod, "textures-link", Side::mod, some(Side::mod, Kind::directory));
    if (m_dice.Chance(25)) LayLink(Side::game, "shortcut.txt", Side::game, some(Side::game, Kind::file));
    if (m_dice.Chance(20)) LayLink(Side::mod, "broken.lnk", Side::mod, "");
    if (m_useOther && m_dice.Chance(40))
      LayLink(Side::other, "far-link", Side::other, some(Side::other, Kind::directory));
    if (m_useOther && m_dice.Chance(20)) LayLink(Side::other, "far-broken", Side::other, "");
    if (m_dice.Chance(15)) Lay(Side::mod, "pipe", Kind::fifo);
  }

  void LayLink(Side side, const std::string& path, Side targetSide, const std::string& target) {
    Lay(side, path, Kind::link);
    m_scenario.entries.back().targetSide = targetSide;
    m_scenario.entries.back().target = target;
  }

  // A slow step for a kill to land in: a file of megabytes that has to be
  // copied from the second file system.
  void LayBigFile() {
    if (m_purpose != Purpose::kill || !m_otherAvailable || !m_dice.Chance(60)) return;
    if (!m_scenario.modOnOtherFileSystem && !m_useOther) {
      m_useOther = true;
      Lay(Side::other, "", Kind::directory);
    }
    m_big = {m_scenario.modOnOtherFileSystem ? Side::mod : Side::other, "big.pak"};
    Lay(m_big.side, m_big.path, Kind::file, static_cast<size_t>(4 + m_dice.Below(13)) << 20);
  }

  void Lay(Side side, const std::string& path, Kind kind, size_t size = 0) {
    // Steps may take links and FIFOs as they take files.
    m_model.Add(side, path, kind == Kind::link || kind == Kind::fifo ? Kind::file : kind);
    if (path.empty()) return;
    const std::string content =
        std::string(SideName(side)) + " " + path + " of case " + std::to_string(m_scenario.seed);
    m_scenario.entries.push_back({side, path, kind, kind == Kind::file ? content : "", size});
  }

  PlannedStep Step(Method method, bool last) {
    StepDraft step{method, Side::game, Side::game, "", "", false};
    std::tie(step.from, step.to) = Direction();
    if (!m_big.path.empty() && (last || m_dice.Chance(40))) {
      step.from = m_big.side;
      step.to = Side::game;
      step.source = m_big.path;
      m_big.path.clear();
    } else {
      step.source = PickSource(step.from, step.to, method);
    }
    step.destination = PickDestination(step.to, step.source);
    const std::string problem = m_purpose == Purpose::verdict && m_dice.Chance(20) ? Inject(step) : "";
    const bool directory = m_model.IsDirectory(step.from, step.source);
    Apply(method, {step.from, step.source}, {step.to, step.destination});
    PlannedStep planned{method, Written(step.from, step.source, Case()), Written(step.to, step.destination, Case()),
                        problem};
    if (step.destinationAsDirectory) {
      planned.destination.text += Separator();
    } else if (directory && Case() == LetterCase::any && m_dice.Chance(25)) {
      planned.source.text += Separator();
      planned.destination.text += Separator();
    }
    return planned;
  }

  std::string Separator() { return m_dice.Chance(50) ? "/" : "\\"; }

  LetterCase Case() const { return m_plainNames ? LetterCase::asOnDisk : LetterCase::any; }

  std::pair<Side, Side> Direction() {
    const int roll = m_dice.Below(100);
    if (m_useOther && roll < 20)
      return m_dice.Chance(60) ? std::pair{Side::other, Side::game} : std::pair{Side::game, Side::other};
    if (roll < 60) return {Side::mod, Side::game};
    if (roll < 95) return {Side::game, Side::mod};
    return m_dice.Chance(50) ? std::pair{Side::game, Side::game} : std::pair{Side::mod, Side::mod};
  }

  bool SameFileSystem(Side first, Side second) const { return FileSystemOf(first) == FileSystemOf(second); }
  int FileSystemOf(Side side) const {
    return side == Side::other || (side == Side::mod && m_scenario.modOnOtherFileSystem) ? 1 : 0;
  }

  std::string PickSource(Side from, Side to, Method method) {
    if (m_model.Has(from, "run") && m_model.KindOf(from, "run") == Kind::program && m_dice.Chance(30)) return "run";
    std::vector<std::string> directories = m_model.Paths(from, Kind::directory);
    directories.erase(std::remove(directories.begin(), directories.end(), ""), directories.end());
    const bool directoryMoves = m_purpose == Purpose::verdict || (!m_plainNames && SameFileSystem(from, to));
    if (method == Method::move && directoryMoves && !directories.empty() && m_dice.Chance(12))
      return Pick(m_dice, directories);
    const std::vector<std::string> files = m_model.Paths(from, Kind::file);
    return files.empty() ? "nothing.txt" : Pick(m_dice, files);
  }

  std::string PickDestination(Side to, const std::string& source) {
    std::vector<std::string> vacated;
    for (const Located& name : m_vacated)
      if (name.side == to && !m_model.Taken(to, name.path) && m_model.IsDirectory(to, ParentOf(name.path)))
        vacated.push_back(name.path);
    if (!vacated.empty() && m_dice.Chance(35)) return Pick(m_dice, vacated);
    const std::string directory = Pick(m_dice, m_model.Paths(to, Kind::directory));
    const std::string name = NameOf(source);
    if (!m_model.Taken(to, Join(directory, name)) && !m_dice.Chance(30)) return Join(directory, name);
    return FreshName(to, directory);
  }

  std::string FreshName(Side side, const std::string& directory) {
    static const std::vector<std::string> kNames{"n.txt", "Mod.cfg", "x.dat", "Patch2.ini", "z"};
    std::string name = Pick(m_dice, kNames);
    for (int n = 1; m_model.Taken(side, Join(directory, name)); ++n) name = std::to_string(n) + Pick(m_dice, kNames);
    return Join(directory, name);
  }

  // Makes the step fail, or likely fail, in one of the ways mod makers meet;
  // gives its name.
  std::string Inject(StepDraft& step) {
    const int kinds = 13;
    for (int kind = m_dice.Below(kinds), tried = 0; tried < kinds; ++tried, kind = (kind + 1) % kinds) {
      const std::string problem = InjectKind(kind, step);
      if (!problem.empty()) return problem;
    }
    return "";
  }

  std::string InjectKind(int kind, StepDraft& step) {
    switch (kind) {
      case 0:
        return Replaced(step.destination, m_model.Entries(step.to), "a destination that exists");
      case 1:
        return MissingSource(step.from, step.source);
      case 2:
        step.destination = Join(Join(ParentOf(step.destination), "nowhere"), NameOf(step.destination));
        return "a destination directory that is missing";
      case 3:
        return Replaced(step.source, NonRootDirectories(step.from), "a directory as the source");
      case 4:
        return ProgramMovedAway(step);
      case 5:
        return NameOfTwoEntries(step);
      case 6:
        return Replaced(step.destination, PlacedOn(step.to), "a destination an earlier step fills");
      case 7:
        step.to = step.from;
        step.destination = m_dice.Chance(50) ? step.source : CaseVariant(m_dice, step.source);
        return "a destination that is its own source";
      case 8:
        return IntoItself(step);
      case 9:
        return BelowAFile(step);
      case 10:
        return UnwritableDirectory(step);
      case 11:
        if (m_model.IsDirectory(step.from, step.source)) return "";
        step.destinationAsDirectory = true;
        return "a file's destination written with a separator after it";
      default:
        return UnreadableSource(step);
    }
  }

  std::string ProgramMovedAway(StepDraft& step) {
    if (step.method != Method::move || !m_model.Has(Side::game, "game")) return "";
    step.from = Side::game;
    step.source = "game";
    return "the program moved away";
  }

  std::string IntoItself(StepDraft& step) {
    const std::vector<std::string> directories = NonRootDirectories(step.from);
    if (step.method != Method::move || directories.empty()) return "";
    step.source = Pick(m_dice, directories);
    step.to = step.from;
    step.destination = Join(step.source, "inside");
    return "a directory moved into itself";
  }

  std::string BelowAFile(StepDraft& step) {
    const std::vector<std::string> files = m_model.Paths(step.to, Kind::file);
    if (files.empty()) return "";
    step.destination = Join(Pick(m_dice, files), NameOf(step.destination));
    return "a destination below a file";
  }

  // A laid directory the player may not write to, as the destination's
  // directory, or for a move, the source's.
  std::string UnwritableDirectory(StepDraft& step) {
    const bool source = step.method == Method::move && m_dice.Chance(40);
    const Side side = source ? step.from : step.to;
    std::vector<std::string> directories = m_laidDirectories[side];
    directories.erase(std::remove(directories.begin(), directories.end(), ""), directories.end());
    if (directories.empty()) return "";
    const std::string directory = Pick(m_dice, directories);
    SetMode(side, directory, 0555);
    if (source) {
      std::string file = Join(directory, "locked.txt");
      if (!m_model.Has(side, file)) Lay(side, file, Kind::file);
      step.source = file;
      return "a source in a directory the player may not write to";
    }
    step.destination = Join(directory, NameOf(step.destination));
    return "a destination in a directory the player may not write to";
  }

  std::string UnreadableSource(StepDraft& step) {
    std::vector<std::string> files;
    for (const LaidEntry& entry : m_scenario.entries)
      if (entry.side == step.from && entry.kind == Kind::file && entry.size == 0) files.push_back(entry.path);
    if (files.empty()) return "";
    step.source = Pick(m_dice, files);
    SetMode(step.from, step.source, 0200);
    return "a source the player may not read";
  }

  void SetMode(Side side, const std::string& path, unsigned mode) {
    for (LaidEntry& entry : m_scenario.entries)
      if (entry.side == side && entry.path == path) entry.mode = mode;
  }

  std::string Replaced(std::string& path, const std::vector<std::string>& candidates, const std::string& problem) {
    if (candidates.empty()) return "";
    path = Pick(m_dice, candidates);
    return problem;
  }

  std::string MissingSource(Side from, std::string& source) {
    std::vector<std::string> vacated;
    for (const Located& name : m_vacated)
      if (name.side == from && !m_model.Taken(from, name.path)) vacated.push_back(name.path);
    if (!vacated.empty() && m_dice.Chance(50)) return Replaced(source, vacated, "a source an earlier move took away");
    source = Join(Pick(m_dice, m_model.Paths(from, Kind::directory)), "missing.txt");
    return "a source that is missing";
  }

  // Two entries that differ only in letter case, named in a third spelling.
  std::string NameOfTwoEntries(StepDraft& step) {
    const bool asSource = m_dice.Chance(50);
    const Side side = asSource ? step.from : step.to;
    if (m_twins.path.empty()) {
      if (m_laidDirectories[side].empty()) return "";
      const std::string directory = Pick(m_dice, m_laidDirectories[side]);
      Lay(side, Join(directory, "dup.txt"), Kind::file);
      Lay(side, Join(directory, "DUP.TXT"), Kind::file);
      m_twins = {side, Join(directory, "Dup.txt")};
    }
    if (m_twins.side != side) return "";
    (asSource ? step.source : step.destination) = m_twins.path;
    return asSource ? "a source two entries match in other letter case"
                    : "a destination two entries match in other letter case";
  }

  std::vector<std::string> NonRootDirectories(Side side) const {
    std::vector<std::string> directories = m_model.Paths(side, Kind::directory);
    directories.erase(std::remove(directories.begin(), directories.end(), ""), directories.end());
    return directories;
  }

  std::vector<std::string> PlacedOn(Side side) const {
    std::vector<std::string> placed;
    for (const Located& name : m_placed)
      if (name.side == side) placed.push_back(name.path);
    return placed;
  }

  // What the step does to the model when it looks as if it works.
  void Apply(Method method, const Located& source, const Located& destination) {
    if (!m_model.Has(source.side, source.path) || m_model.Taken(destination.side, destination.path) ||
        !m_model.IsDirectory(destination.side, ParentOf(destination.path)) ||
        (source.side == destination.side && IsBelow(destination.path, source.path)))
      return;
    const Kind kind = m_model.KindOf(source.side, source.path);
    const bool directory = kind == Kind::directory;
    if (method == Method::move) {
      if (directory && !SameFileSystem(source.side, destination.side)) return;
      m_model.Move(source.side, source.path, destination.side, destination.path);
      m_vacated.push_back(source);
    } else {
      if (directory) return;
      m_model.Add(destination.side, destination.path, kind);
    }
    m_placed.push_back(destination);
    if (kind == Kind::program && destination.side == Side::game && source.path != "game")
      m_programInGame = destination.path;
  }

  WrittenName Written(Side side, const std::string& path, LetterCase letterCase = LetterCase::any) {
    std::string text = letterCase == LetterCase::any && m_dice.Chance(30) ? CaseVariant(m_dice, path) : path;
    if (m_dice.Chance(8)) text = "nothing/../" + text;
    if (m_dice.Chance(5)) text = "./" + text;
    if (m_dice.Chance(20)) std::replace(text.begin(), text.end(), '/', '\\');
    const std::string attribute = side == Side::game  ? "game"
                                  : side == Side::mod ? "mod"
                                                      : (m_dice.Chance(50) ? "game" : "mod");
    return {side, text, attribute};
  }

  std::string ChooseMode() {
    if (m_purpose == Purpose::kill) return "game";
    const int roll = m_dice.Below(100);
    if (roll < 60) return "game";
    if (roll < 72) return CaseVariant(m_dice, "game");
    if (roll < 84 && !m_programInGame.empty()) return Written(Side::game, m_programInGame).text;
    if (roll < 92) {
      const std::vector<std::string> files = m_model.Paths(Side::game, Kind::file);
      return files.empty() ? "game" : Pick(m_dice, files);
    }
    return "tools/run";
  }

  // The script lists moves and copies in any order; the launcher applies
  // every move first.
  void Interleave(const std::vector<PlannedStep>& moves, const std::vector<PlannedStep>& copies) {
    size_t move = 0, copy = 0;
    while (move < moves.size() || copy < copies.size()) {
      const bool takeMove = copy == copies.size() || (move < moves.size() && m_dice.Chance(50));
      m_scenario.steps.push_back(takeMove ? moves[move++] : copies[copy++]);
    }
  }

  Dice m_dice;
  Purpose m_purpose;
  bool m_otherAvailable;
  bool m_plainNames;
  bool m_useOther = false;
  Scenario m_scenario;
  ScenarioModel m_model;
  std::vector<Located> m_vacated;                              // names earlier moves took their file from
  std::vector<Located> m_placed;                               // names earlier steps put a file at
  Located m_big{Side::other, ""};                              // a big file no step has taken yet
  Located m_twins{Side::game, ""};                             // a name that two entries match
  std::string m_programInGame;                                 // where a step put the mod's program
  std::map<Side, std::vector<std::string>> m_laidDirectories;  // before any step
};

std::string DescribeName(const WrittenName& name) {
  return std::string(SideName(name.side)) + (name.side == Side::other ? "(" + name.dirAttribute + ")" : "") + ":" +
         name.text;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::directory:
      return "directory";
    case Kind::program:
      return "program";
    case Kind::link:
      return "link";
    case Kind::fifo:
      return "FIFO";
    case Kind::file:
      break;
  }
  return "file";
}

}  // namespace

std::uint64_t Dice::Next() {
  // splitmix64
  std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

bool Scenario::UsesOtherFileSystem() const {
  return modOnOtherFileSystem ||
         std::any_of(entries.begin(), entries.end(), [](const LaidEntry& entry) { return entry.side == Side::other; });
}

int Scenario::Moves() const {
  return static_cast<int>(
      std::count_if(steps.begin(), steps.end(), [](const PlannedStep& step) { return step.method == Method::move; }));
}

std::string Scenario::Describe() const {
  std::ostringstream text;
  text << "scenario of seed " << seed << ": game directory written as '" << gameDirText << "', mod directory as '"
       << modDirText << "'" << (modOnOtherFileSystem ? " (on the second file system)" : "") << ", mode '" << mode
       << "'\n  laid out:\n";
  for (const LaidEntry& entry : entries)
    text << "    " << SideName(entry.side) << "/" << entry.path << "  " << KindName(entry.kind)
         << (entry.size ? " of " + std::to_string(entry.size) + " bytes" : "")
         << (entry.kind == Kind::link
                 ? " to " + (entry.target.empty() ? std::string("nowhere")
                                                  : SideName(entry.targetSide) + ("/" + entry.target))
                 : "")
         << "\n";
  text << "  steps, in script order:\n";
  for (const PlannedStep& step : steps)
    text << "    " << (step.method == Method::move ? "move " : "copy ") << DescribeName(step.source) << " -> "
         << DescribeName(step.destination) << (step.problem.empty() ? "" : "   [" + step.problem + "]") << "\n";
  return text.str();
}

Scenario MakeScenario(std::uint64_t seed, Purpose purpose, SecondFileSystem second, KillScope scope) {
  return ScenarioMaker(seed, purpose, second, scope).Make();
}
