#!/usr/bin/env python3
"""Speed and scale of Vantor's file staging, side by side with plain tools.

    python3 bench/staging_bench.py --build build [--scratch DIR]
        [--size-mib 1024] [--files 10000] [--copy-reps 5] [--move-reps 5]
        [--plan-runs 5]

1. Copying one big file: Vantor's CopyNoReplace against cp, and the copy
   tool's peak memory for a small and the big file.
2. Moving the big file and a 1 KiB file within one file system.
3. A whole launcher session staging --files small files, against a Python
   script doing the same renames, copies and removals.

Prints numbers only; the exit status is 1 when a run did not do its work (a
tool failed, or the trees did not come back as they were), never because of
a time. Everything is written in a fresh directory inside --scratch (default:
the system's temporary directory) that is removed at the end.
"""

import argparse
import difflib
import filecmp
import os
import shlex
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
from dataclasses import dataclass

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
import bench_plan  # noqa: E402

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
MIB = 1 << 20
SMALL_COPY_MIB = 10
TINY_MOVE_BYTES = 1024


@dataclass
class Run:
    seconds: float  # wall time, process start-up included
    cpu_seconds: float  # user plus system time
    status: int  # exit status
    max_rss_kib: int
    stdout: str
    stderr: str


class Problems:
    """Runs that did not do their work; any makes the numbers meaningless."""

    def __init__(self):
        self.items = []

    def add(self, text):
        self.items.append(text)
        print("  PROBLEM: " + text)


class Runner:
    """Runs commands to their end through the spawn tool, which measures the
    wall time (process start-up included) and the peak memory. Output goes to
    files, so no pipe can stall a command."""

    def __init__(self, spawner, scratch):
        self.spawner = spawner
        self.scratch = scratch

    def run(self, argv, cwd=None, env=None):
        paths = [os.path.join(self.scratch, name) for name in ("run.report", "run.out", "run.err")]
        with open(paths[1], "wb") as out, open(paths[2], "wb") as err:
            subprocess.run([self.spawner, paths[0]] + argv, cwd=cwd, env=env, stdout=out, stderr=err, check=True)
        seconds, cpu, rss, status = open(paths[0], encoding="ascii").read().split()
        texts = [open(path, encoding="utf-8", errors="replace").read() for path in paths[1:]]
        return Run(float(seconds), float(cpu), int(status), int(rss), texts[0], texts[1])


def median(values):
    return statistics.median(values) if values else float("nan")


def ratio(numerator, denominator):
    return numerator / denominator if denominator > 0 else float("nan")


def write_data_file(path, size):
    """Incompressible data, each MiB different, written fast."""
    block = os.urandom(MIB)
    with open(path, "wb") as out:
        for index in range(size // MIB):
            out.write(struct.pack("<Q", index) + block[8:])
        out.write(block[: size % MIB])


def read_through(path):
    with open(path, "rb") as data:
        while data.read(8 * MIB):
            pass


def remove_if_present(path):
    if os.path.lexists(path):
        os.remove(path)


# 1. Copy ---------------------------------------------------------------------


def copy_once(name, argv, dest, runner, problems, src):
    remove_if_present(dest)
    os.sync()  # no write-back of an earlier copy overlaps this one
    run = runner.run(argv)
    if run.status != 0 or not os.path.exists(dest) or os.path.getsize(dest) != os.path.getsize(src):
        problems.add("%s copy failed (status %d): %s" % (name, run.status, run.stderr.strip()))
    return run


def bench_copy(args, tool, runner, problems):
    scratch = runner.scratch
    print("\n== 1. Copy one file (%d MiB, same file system, page cache warm)" % args.size_mib)
    big, small = os.path.join(scratch, "big.bin"), os.path.join(scratch, "small.bin")
    write_data_file(big, args.size_mib * MIB)
    write_data_file(small, SMALL_COPY_MIB * MIB)
    read_through(big)
    read_through(small)
    dest = os.path.join(scratch, "copy.bin")
    commands = {"vantor": [tool, "copy", big, dest], "cp": ["cp", big, dest]}
    for name in commands:  # a warm-up round, untimed
        copy_once(name, commands[name], dest, runner, problems, big)
        if not filecmp.cmp(big, dest, shallow=False):
            problems.add("%s's copy differs from its source" % name)
    runs = {"vantor": [], "cp": []}
    for rep in range(args.copy_reps):
        for name in (["vantor", "cp"] if rep % 2 == 0 else ["cp", "vantor"]):
            runs[name].append(copy_once(name, commands[name], dest, runner, problems, big))
    small_rss = {}
    for name, argv in {"vantor": [tool, "copy", small, dest], "cp": ["cp", small, dest]}.items():
        small_rss[name] = max(copy_once(name, argv, dest, runner, problems, small).max_rss_kib for _ in range(3))
    remove_if_present(dest)
    os.remove(small)
    return report_copy(args, runs, small_rss)


def print_timings(runs):
    """One line per program; gives the median wall times."""
    medians = {}
    for name, program_runs in runs.items():
        medians[name] = median([r.seconds for r in program_runs])
        walls = " ".join("%.3f" % r.seconds for r in program_runs)
        cpu = median([r.cpu_seconds for r in program_runs])
        print("  %-9s median %.3f s wall, %.3f s CPU   (wall of each run: %s)" % (name, medians[name], cpu, walls))
    return medians


def report_copy(args, runs, small_rss):
    result = print_timings(runs)
    result["ratio"] = ratio(result["vantor"], result["cp"])
    print("  ratio vantor/cp: %.3f   (target: at most 1.1)" % result["ratio"])
    big_rss = {name: max(r.max_rss_kib for r in rs) for name, rs in runs.items()}
    print("  peak RSS          %6d MiB file   %6d MiB file" % (SMALL_COPY_MIB, args.size_mib))
    for name in ("vantor", "cp"):
        print("    %-7s       %8d KiB       %8d KiB" % (name, small_rss[name], big_rss[name]))
    result["rss"] = (small_rss, big_rss)
    return result


# 2. Move ---------------------------------------------------------------------


def bench_move(args, tool, runner, problems):
    scratch = runner.scratch
    print("\n== 2. Move one file within one file system (rename)")
    big, tiny = os.path.join(scratch, "big.bin"), os.path.join(scratch, "tiny.bin")
    with open(tiny, "wb") as out:
        out.write(os.urandom(TINY_MOVE_BYTES))
    result = {}
    for label, path in (("%d MiB" % args.size_mib, big), ("1 KiB", tiny)):
        result[label] = move_back_and_forth(args.move_reps, tool, path, runner, problems)
        inside, wall = result[label]
        print("  %-9s median %8.1f us in RenameNoReplace, %6.2f ms whole process" % (label, inside * 1e6, wall * 1e3))
    os.remove(tiny)
    os.remove(big)
    return result


def move_back_and_forth(reps, tool, path, runner, problems):
    """Medians of the time inside the call and of the whole tool process."""
    inside, wall = [], []
    moved = path + ".moved"
    for _ in range(reps):
        for src, dest in ((path, moved), (moved, path)):
            run = runner.run([tool, "move", src, dest])
            if run.status != 0 or not os.path.exists(dest):
                problems.add("move %s failed: %s" % (src, run.stderr.strip()))
                return float("nan"), float("nan")
            inside.append(float(run.stdout))
            wall.append(run.seconds)
    return median(inside), median(wall)


# 3. Launcher session -----------------------------------------------------------


def write_hook(path, roots):
    """A stand-in game that records the staged trees in the file named by its
    first argument."""
    snapshot = [sys.executable, os.path.join(BENCH_DIR, "bench_plan.py"), "snapshot"]
    with open(path, "w", encoding="utf-8") as out:
        out.write('#!/bin/sh\nexec %s "$1" %s\n' % (shlex.join(snapshot), shlex.join(roots)))
    os.chmod(path, 0o755)


def prepare_session(args, scratch):
    root = os.path.join(scratch, "session")
    counts = bench_plan.split_counts(args.files)
    sets = max(1, min(50, args.files // 200))
    steps = bench_plan.build_steps(counts, sets)
    bases = bench_plan.create_trees(root, steps, sets)
    files_text = bench_plan.files_text(steps)
    files = {
        "script.xml": bench_plan.script_text(files_text, "/bin/true"),
        "check.xml": bench_plan.script_text(files_text, os.path.join(scratch, "hook.sh")),
        "no-files.xml": bench_plan.script_text("", "/bin/true"),
        "plan-only.xml": bench_plan.script_text(bench_plan.file_element(bench_plan.UNSTAGEABLE, 0) + files_text, "/bin/true"),
        "plan.tsv": bench_plan.plan_lines(steps, bases),
    }
    for name, text in files.items():
        with open(os.path.join(scratch, name), "w", encoding="utf-8") as out:
            out.write(text)
    roots = [os.path.join(root, bench_plan.GAME_DIR), os.path.join(root, "mods")]
    write_hook(os.path.join(scratch, "hook.sh"), roots)
    print("  %d files: %d moves aside, %d moves in, %d copies, over %d directories per tree"
          % (args.files, counts.moves_aside, counts.moves_in, counts.copies, sets))
    print("  path texts: " + bench_plan.TEXT_MIX)
    return root, roots


def headless_env():
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def session_commands(vantor, scratch, check):
    script = os.path.join(scratch, "check.xml" if check else "script.xml")
    plan = os.path.join(scratch, "plan.tsv")
    replay = [sys.executable, os.path.join(BENCH_DIR, "replay_plan.py"), plan]
    if check:
        return {"vantor": [vantor, "-f", script, "-p", os.path.join(scratch, "staged-vantor.txt")],
                "python": replay + [os.path.join(scratch, "hook.sh"), os.path.join(scratch, "staged-python.txt")]}
    return {"vantor": [vantor, "-f", script], "python": replay}


def run_session(name, argv, root, roots, before, runner, problems, error_lines=0):
    """Runs one session, which must report `error_lines` errors and leave the
    trees as they were."""
    run = runner.run(argv, cwd=root, env=headless_env())
    if run.status != 0 or len(run.stderr.splitlines()) != error_lines:
        problems.add("%s session: status %d, errors: %s" % (name, run.status, run.stderr.strip()[:500]))
    if bench_plan.tree_listing(roots) != before:
        problems.add("%s session: the trees did not come back as they were" % name)
    return run


def check_staging(vantor, root, roots, before, runner, problems):
    """One untimed session of each, whose game records the staged trees: the
    launcher must have staged exactly what the plain replay stages."""
    scratch = runner.scratch
    for name in ("vantor", "python"):
        remove_if_present(os.path.join(scratch, "staged-%s.txt" % name))
    for name, argv in session_commands(vantor, scratch, check=True).items():
        run_session(name, argv, root, roots, before, runner, problems)
    staged = {}
    for name in ("vantor", "python"):
        path = os.path.join(scratch, "staged-%s.txt" % name)
        staged[name] = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    if staged["vantor"] is None or staged["vantor"] != staged["python"]:
        problems.add("the launcher staged something other than the plan:\n" + staging_difference(staged))
        return False
    return True


def staging_difference(staged):
    if staged["vantor"] is None:
        return "    the launcher never ran the game"
    lines = difflib.unified_diff(staged["python"].splitlines(), staged["vantor"].splitlines(),
                                 "python", "vantor", lineterm="", n=0)
    return "\n".join("    " + line for line in list(lines)[:20])


def bench_session(args, vantor, runner, problems):
    scratch = runner.scratch
    print("\n== 3. A launcher session staging many small files (game: /bin/true)")
    root, roots = prepare_session(args, scratch)
    before = bench_plan.tree_listing(roots)
    if not check_staging(vantor, root, roots, before, runner, problems):
        return None
    commands = session_commands(vantor, scratch, check=False)
    runs = {"vantor": [], "python": []}
    for rep in range(args.plan_runs):
        order = ["vantor", "python"] if rep % 2 == 0 else ["python", "vantor"]
        for name in order:
            runs[name].append(run_session(name, commands[name], root, roots, before, runner, problems))
    result = report_session(runs)
    result["parts"] = bench_session_parts(args, vantor, root, roots, before, runner, problems)
    return result


def bench_session_parts(args, vantor, root, roots, before, runner, problems):
    """Where the launcher's time goes: start-up and the game alone (a script
    without files), then with reading the script and resolving every path too
    (a script that stops staging at its first step)."""
    runs = {"no files": [], "plan only": []}
    for _ in range(args.plan_runs):
        for name, error_lines in (("no files", 0), ("plan only", 1)):
            argv = [vantor, "-f", os.path.join(runner.scratch, name.replace(" ", "-") + ".xml")]
            runs[name].append(run_session(name, argv, root, roots, before, runner, problems, error_lines))
    print("  vantor's time without the file steps:")
    return print_timings(runs)


def report_session(runs):
    print("  staged trees checked once: identical for both; trees restored after every run")
    result = print_timings(runs)
    result["ratio"] = ratio(result["vantor"], result["python"])
    print("  ratio vantor/python: %.3f   (target: at most 1.0)" % result["ratio"])
    return result


# Driver ------------------------------------------------------------------------


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build", help="build directory holding vantor and bench/ (default: build)")
    parser.add_argument("--scratch", default=tempfile.gettempdir(), help="where the working directory is made")
    parser.add_argument("--size-mib", type=int, default=1024, help="size of the big file (default: 1024)")
    parser.add_argument("--files", type=int, default=10000, help="files staged by the session (default: 10000)")
    parser.add_argument("--copy-reps", type=int, default=5, help="timed copies of the big file by each tool (default: 5)")
    parser.add_argument("--move-reps", type=int, default=5, help="moves there and back per file (default: 5)")
    parser.add_argument("--plan-runs", type=int, default=5, help="timed sessions of each kind (default: 5)")
    return parser.parse_args()


def find_programs(build):
    vantor = os.path.join(build, "vantor")
    tools = [os.path.join(build, "bench", name) for name in ("vantor_file_tool", "vantor_bench_spawn")]
    for tool in tools:
        if not os.access(tool, os.X_OK):
            sys.exit("%s is missing: build first (scripts/build %s)" % (tool, build))
    return (vantor if os.access(vantor, os.X_OK) else None), tools[0], tools[1]


def check_space(scratch, size_mib):
    if not os.path.isdir(scratch):
        sys.exit("%s is not a directory" % scratch)
    needed = (2 * size_mib + 64) * MIB
    free = shutil.disk_usage(scratch).free
    if free < needed:
        sys.exit("%s has %d MiB free; %d MiB are needed" % (scratch, free // MIB, needed // MIB))


def print_header(args, scratch):
    print("Vantor staging benchmark")
    print("  scratch: %s (removed at the end)" % scratch)
    print("  machine: %s, %d CPUs; python %s" % (os.uname().release, os.cpu_count(), sys.version.split()[0]))
    print("  settings: --size-mib %d --files %d --copy-reps %d --move-reps %d --plan-runs %d"
          % (args.size_mib, args.files, args.copy_reps, args.move_reps, args.plan_runs))


def print_summary(args, copy, move, session):
    print("\n== Summary")
    print("  copy %d MiB: vantor %.3f s, cp %.3f s, vantor/cp %.3f" % (args.size_mib, copy["vantor"], copy["cp"], copy["ratio"]))
    small_rss, big_rss = copy["rss"]
    print("  copy tool peak RSS: %d KiB (%d MiB file), %d KiB (%d MiB file)"
          % (small_rss["vantor"], SMALL_COPY_MIB, big_rss["vantor"], args.size_mib))
    for label, (inside, wall) in move.items():
        print("  move %s: %.1f us in the call, %.2f ms whole process" % (label, inside * 1e6, wall * 1e3))
    if session:
        print("  session of %d files: vantor %.3f s, python %.3f s, vantor/python %.3f"
              % (args.files, session["vantor"], session["python"], session["ratio"]))
        print("    vantor with no files %.3f s; reading the script and resolving its paths without staging %.3f s"
              % (session["parts"]["no files"], session["parts"]["plan only"]))
    else:
        print("  session: not measured")


def main():
    args = parse_args()
    vantor, tool, spawner = find_programs(os.path.abspath(args.build))
    check_space(args.scratch, args.size_mib)
    scratch = tempfile.mkdtemp(prefix="vantor-bench-", dir=args.scratch)
    problems = Problems()
    runner = Runner(spawner, scratch)
    try:
        print_header(args, scratch)
        copy = bench_copy(args, tool, runner, problems)
        move = bench_move(args, tool, runner, problems)
        session = bench_session(args, vantor, runner, problems) if vantor else None
        if not vantor:
            print("\n== 3. skipped: %s/vantor is not built" % args.build)
        print_summary(args, copy, move, session)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if problems.items:
        print("\n%d run(s) did not do their work; the numbers above are not to be trusted." % len(problems.items))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
