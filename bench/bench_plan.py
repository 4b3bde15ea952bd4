"""A game directory, a mod directory and a launcher script that stages many
small files, for timing a whole launcher session.

The script mixes moves and copies the way mods do: game files step aside into
the mod directory, mod files take their places, and further mod files are
copied in. Its path texts are written the way a Windows mod maker would write
them (backslashes, other letter case), so the launcher has to find the names
on disk; the plan file gives the same steps as the on-disk paths the launcher
resolves them to.
"""

import os
import random
import zlib
from dataclasses import dataclass

GAME_DIR = "game"
MOD_DIR = "mods/BigMod"
MOD_DIR_TEXT = "mods\\BigMod"  # the launcher resolves it like any path text
TEXT_MIX = "1/4 as on disk, 1/4 with backslashes, 1/2 in other letter case (directories, and names that exist)"


@dataclass
class Step:
    method: str  # "move" or "copy"
    src_dir: str  # "game" or "mod"
    src: str  # relative path as on disk
    dest_dir: str
    dest: str
    dest_exists: bool  # whether the destination exists when the plan is built


# A move whose source does not exist: put first, it makes the launcher stop
# staging at once, after it has read the script and resolved every path.
UNSTAGEABLE = Step("move", "game", "Data/no-such-file.dat", "game", "Data/no-such-dest.dat", False)


@dataclass
class PlanCounts:
    moves_aside: int
    moves_in: int
    copies: int


def split_counts(files):
    """Half moves (game files aside, then mod files into their places), half copies."""
    moves = files // 2
    aside = (moves + 1) // 2
    return PlanCounts(aside, moves - aside, files - moves)


def set_name(index, sets):
    return "Set%02d" % (index % sets)


def build_steps(counts, sets):
    """The steps in script order: each game file steps aside just before a mod
    file takes its place; the copies are interleaved."""
    steps = []
    for i in range(max(counts.moves_aside, counts.copies)):
        texture = "Data/%s/tex_%05d.dds" % (set_name(i, sets), i)
        if i < counts.moves_aside:
            steps.append(Step("move", "game", texture, "mod", "Backup/" + texture, False))
        if i < counts.moves_in:
            steps.append(Step("move", "mod", texture, "game", texture, True))
        if i < counts.copies:
            extra = "%s/add_%05d.dat" % (set_name(i, sets), i)
            steps.append(Step("copy", "mod", "Extra/" + extra, "game", "Data/" + extra, False))
    return steps


def path_text(path, variant, exists):
    """`path` as a mod maker might write it. The last component of a path that
    does not exist yet keeps its letter case, since the launcher creates it as
    written; so it is varied only where the file exists."""
    directory, name = path.rsplit("/", 1)
    if variant == 1:
        return path.replace("/", "\\")
    if variant == 2:
        return directory.upper().replace("/", "\\") + "\\" + (name.upper() if exists else name)
    if variant == 3:
        return directory.lower() + "/" + (name.swapcase() if exists else name)
    return path


def file_element(step, index):
    src = path_text(step.src, index % 4, True)
    dest = path_text(step.dest, (index + 2) % 4, step.dest_exists)
    return (
        '    <file method="%s">\n      <src dir="%s">%s</src>\n      <dest dir="%s">%s</dest>\n    </file>\n'
        % (step.method, step.src_dir, src, step.dest_dir, dest)
    )


def files_text(steps):
    return "".join(file_element(step, index) for index, step in enumerate(steps))


def script_text(files, executable):
    """A launcher script with the `file` elements `files`."""
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n<launcherscript>\n'
        "  <gamedir>%s</gamedir>\n  <moddir>%s</moddir>\n"
        "  <modes>\n    <defaultmode>%s</defaultmode>\n  </modes>\n"
        "  <files>\n%s  </files>\n</launcherscript>\n" % (GAME_DIR, MOD_DIR_TEXT, executable, files)
    )


def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def source_files(steps):
    """Every file a step reads that has to exist before the session."""
    return [(s.src_dir, s.src) for s in steps]


def create_trees(root, steps, sets, seed=1):
    """Writes the game and mod files (a few hundred bytes to a few KiB each)
    and the empty directories that moved-aside files go to."""
    rng = random.Random(seed)
    pool = rng.randbytes(1 << 16)
    bases = {"game": os.path.join(root, GAME_DIR), "mod": os.path.join(root, MOD_DIR)}
    for dir_key, relative in source_files(steps):
        size = rng.randint(200, 4096)
        offset = rng.randint(0, len(pool) - size)
        write_file(os.path.join(bases[dir_key], relative), pool[offset : offset + size])
    for index in range(sets):
        os.makedirs(os.path.join(bases["mod"], "Backup/Data", set_name(index, sets)), exist_ok=True)
        os.makedirs(os.path.join(bases["game"], "Data", set_name(index, sets)), exist_ok=True)
    return bases


def plan_lines(steps, bases):
    """The steps as "method<TAB>source<TAB>destination" lines of the absolute
    paths the launcher resolves them to: the names on disk, and a new file's
    name as written (path_text never changes its case)."""
    lines = []
    for step in steps:
        src = os.path.join(bases[step.src_dir], step.src)
        dest = os.path.join(bases[step.dest_dir], step.dest)
        lines.append("%s\t%s\t%s\n" % (step.method, src, dest))
    return "".join(lines)


def tree_listing(roots, with_content=False):
    """Every directory and file below `roots`, sorted. A file shows its size,
    inode and modification time, so a file that was moved back is recognised
    as the very same file, or its size and checksum with `with_content`."""
    rows = []
    for root in roots:
        for directory, _, names in os.walk(root):
            rows.append("d %s" % os.path.relpath(directory, os.path.dirname(root)))
            for name in names:
                rows.append(file_row(os.path.join(directory, name), os.path.dirname(root), with_content))
    return sorted(rows)


def file_row(path, top, with_content):
    info = os.lstat(path)
    relative = os.path.relpath(path, top)
    if with_content:
        with open(path, "rb") as data:
            return "f %s %d %08x" % (relative, info.st_size, zlib.crc32(data.read()))
    return "f %s %d %d %d" % (relative, info.st_size, info.st_ino, info.st_mtime_ns)


def write_snapshot(roots, out_path):
    with open(out_path, "w", encoding="utf-8") as out:
        out.write("\n".join(tree_listing(roots, with_content=True)) + "\n")


def make_session(directory, files, sets=None):
    """The trees and scripts staging_bench.py times, in `directory`, also for
    profiling by hand: session/ (run the launcher there), script.xml,
    plan-only.xml (stops at its first step) and plan.tsv. The files are spread
    over `sets` directories per tree (by default up to 50, 200 files each).
    Gives the counts, the directories per tree and the script's `file`
    elements."""
    counts = split_counts(files)
    sets = sets or max(1, min(50, files // 200))
    steps = build_steps(counts, sets)
    bases = create_trees(os.path.join(directory, "session"), steps, sets)
    text = files_text(steps)
    outputs = {
        "script.xml": script_text(text, "/bin/true"),
        "plan-only.xml": script_text(file_element(UNSTAGEABLE, 0) + text, "/bin/true"),
        "plan.tsv": plan_lines(steps, bases),
    }
    for name, content in outputs.items():
        with open(os.path.join(directory, name), "w", encoding="utf-8") as out:
            out.write(content)
    return counts, sets, text


if __name__ == "__main__":
    # As the game of a check session, records the staged trees:
    #   python3 bench_plan.py snapshot OUT ROOT...
    # Makes a session to profile by hand:
    #   python3 bench_plan.py make DIR FILES [DIRECTORIES]
    import sys

    if len(sys.argv) >= 4 and sys.argv[1] == "snapshot":
        write_snapshot(sys.argv[3:], sys.argv[2])
    elif len(sys.argv) in (4, 5) and sys.argv[1] == "make":
        make_session(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]) if len(sys.argv) == 5 else None)
    else:
        sys.exit("usage: bench_plan.py snapshot OUT ROOT... | make DIR FILES [DIRECTORIES]")
