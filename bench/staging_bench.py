#!/usr/bin/env python3
"""Speed and scale of Vantor's file staging, side by side with plain tools.

    python3 bench/staging_bench.py --build build [--scratch DIR]
        [--size-mib 1024] [--files 10000] [--large-files 100000]
        [--copy-reps 5] [--move-reps 5] [--plan-runs 5]

1. Copying one big file: Vantor's CopyNoReplace against cp, and the copy
   tool's peak memory for a small and the big file.
2. Moving the big file and a 1 KiB file within one file system.
3. At --files, then 4. at --large-files: a whole launcher session against a
   Python script doing the same renames, copies and removals; the plan alone
   (through the launcher's library) against xmllint validating the same
   script; vantor-check's verdict on it; the peak memory of each.

Ends with each goal and its ratio. Prints numbers only; the exit status is 1
when a run did not do its work (a tool failed, the plan or the staged trees
were not the expected ones, or the trees did not come back as they were),
never because of a time. Everything is written in a fresh directory inside
--scratch (default: the system's temporary directory) that is removed at the
end.
"""

import argparse
import difflib
import filecmp
import os
import re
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


# 3. and 4. Sessions, plans and checks at two sizes --------------------------------


def write_hook(path, roots):
    """A stand-in game that records the staged trees in the file named by its
    first argument."""
    snapshot = [sys.executable, os.path.join(BENCH_DIR, "bench_plan.py"), "snapshot"]
    with open(path, "w", encoding="utf-8") as out:
        out.write('#!/bin/sh\nexec %s "$1" %s\n' % (shlex.join(snapshot), shlex.join(roots)))
    os.chmod(path, 0o755)


@dataclass
class Session:
    """One size's trees and scripts, in its own directory."""

    files: int
    work: str  # holds the scripts, the plan and the hook
    root: str  # the directory the launcher runs in
    roots: list  # the game and mod trees
    before: list  # their listing before any session

    def path(self, name):
        return os.path.join(self.work, name)


def prepare_session(scratch, files, sets=None):
    work = os.path.join(scratch, "files-%d-%s" % (files, sets or "spread"))
    counts, sets, files_text = bench_plan.make_session(work, files, sets)
    texts = {
        "check.xml": bench_plan.script_text(files_text, os.path.join(work, "hook.sh")),
        "no-files.xml": bench_plan.script_text("", "/bin/true"),
    }
    for name, text in texts.items():
        with open(os.path.join(work, name), "w", encoding="utf-8") as out:
            out.write(text)
    root = os.path.join(work, "session")
    roots = [os.path.join(root, bench_plan.GAME_DIR), os.path.join(root, "mods")]
    write_hook(os.path.join(work, "hook.sh"), roots)
    print("  %d files: %d moves aside, %d moves in, %d copies, over %d directories per tree"
          % (files, counts.moves_aside, counts.moves_in, counts.copies, sets))
    print("  path texts: " + bench_plan.TEXT_MIX)
    return Session(files, work, root, roots, bench_plan.tree_listing(roots))


# Where the launchers the bench starts keep their session records: in the
# scratch directory, not in the user's own state directory.
STATE_HOME = None


def headless_env():
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    if STATE_HOME:
        env["XDG_STATE_HOME"] = STATE_HOME
    return env


def session_commands(programs, session, check):
    script = session.path("check.xml" if check else "script.xml")
    replay = [sys.executable, os.path.join(BENCH_DIR, "replay_plan.py"), session.path("plan.tsv")]
    if check:
        return {"vantor": [programs.vantor, "-f", script, "-p", session.path("staged-vantor.txt")],
                "python": replay + [session.path("hook.sh"), session.path("staged-python.txt")]}
    return {"vantor": [programs.vantor, "-f", script], "python": replay}


def run_in_session(name, argv, session, runner, problems, error_lines=0, status=0):
    """Runs one command in the session's directory, which must end with
    `status`, report `error_lines` lines on standard error and leave the trees
    as they were."""
    run = runner.run(argv, cwd=session.root, env=headless_env())
    if run.status != status or len(run.stderr.splitlines()) != error_lines:
        problems.add("%s: status %d, errors: %s" % (name, run.status, run.stderr.strip()[:500]))
    if bench_plan.tree_listing(session.roots) != session.before:
        problems.add("%s: the trees did not come back as they were" % name)
    return run


def check_staging(programs, session, runner, problems):
    """One untimed session of each, whose game records the staged trees: the
    launcher must have staged exactly what the plain replay stages."""
    for name in ("vantor", "python"):
        remove_if_present(session.path("staged-%s.txt" % name))
    for name, argv in session_commands(programs, session, check=True).items():
        run_in_session(name + " session", argv, session, runner, problems)
    staged = {}
    for name in ("vantor", "python"):
        path = session.path("staged-%s.txt" % name)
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


def alternate(commands, reps, run_one):
    """Runs each command `reps` times, the order turned around every round."""
    runs = {name: [] for name in commands}
    for rep in range(reps):
        order = list(commands) if rep % 2 == 0 else list(reversed(list(commands)))
        for name in order:
            runs[name].append(run_one(name, commands[name]))
    return runs


def bench_sessions(args, programs, session, runner, problems):
    print("\n  -- whole sessions (game: /bin/true), start-up included")
    if not check_staging(programs, session, runner, problems):
        return None
    commands = session_commands(programs, session, check=False)
    runs = alternate(commands, args.plan_runs,
                     lambda name, argv: run_in_session(name + " session", argv, session, runner, problems))
    print("  staged trees checked once: identical for both; trees restored after every run")
    result = print_timings(runs)
    result["ratio"] = ratio(result["vantor"], result["python"])
    result["rss"] = max(r.max_rss_kib for r in runs["vantor"])
    print("  ratio vantor/python: %.3f; vantor's peak RSS %d KiB" % (result["ratio"], result["rss"]))
    return result


def bench_session_parts(args, programs, session, runner, problems):
    """Where the launcher's time goes: start-up and the game alone (a script
    without files), then with reading the script, resolving every path, and
    the message and check of a session stopped by its first step."""
    commands = {"no files": [programs.vantor, "-f", session.path("no-files.xml")],
                "plan only": [programs.vantor, "-f", session.path("plan-only.xml")]}
    # The stopped session reports its failure and where it left the game.
    errors = {"no files": 0, "plan only": 2}
    runs = alternate(commands, args.plan_runs, lambda name, argv: run_in_session(
        name, argv, session, runner, problems, errors[name], 0))
    print("  vantor without the file steps:")
    return print_timings(runs)


def check_plan_output(programs, session, runner, problems):
    """The plan tool's plan, once, against the plan the script was made from."""
    written = session.path("plan-vantor.tsv")
    run = runner.run([programs.plan_tool, session.path("script.xml"), written], cwd=session.root)
    if run.status != 0 or not os.path.exists(written):
        problems.add("the plan tool failed: " + run.stderr.strip()[:500])
        return
    expected = sorted(open(session.path("plan.tsv"), encoding="utf-8").read().splitlines())
    if sorted(open(written, encoding="utf-8").read().splitlines()) != expected:
        problems.add("the launcher's plan differs from the plan the script was made from")


def bench_plan_and_check(args, programs, session, runner, problems):
    """The plan alone (load, validate, mode table, every path resolved with
    its letter-case lookups) beside xmllint loading and validating the same
    script, and vantor-check's whole verdict on it."""
    print("\n  -- the plan alone, beside xmllint, and vantor-check")
    check_plan_output(programs, session, runner, problems)
    commands = {
        "plan": [programs.plan_tool, session.path("script.xml")],
        "xmllint": ["xmllint", "--noout", "--dtdvalid", programs.dtd, session.path("script.xml")],
        "check": [programs.check, "-f", session.path("script.xml")],
    }
    runs = alternate(commands, args.plan_runs, lambda name, argv: run_in_session(name, argv, session, runner, problems))
    result = print_timings(runs)
    result["rss"] = {name: max(r.max_rss_kib for r in rs) for name, rs in runs.items()}
    print("  peak RSS: " + ", ".join("%s %d KiB" % item for item in result["rss"].items()))
    print("  ratios: plan/xmllint %.3f, check/plan %.3f"
          % (ratio(result["plan"], result["xmllint"]), ratio(result["check"], result["plan"])))
    return result


def run_record_tool(programs, script, cwd, state, runner, problems):
    """The record tool's figures: the session worked out, the record's text,
    and its write with both flushes, in seconds; its size in bytes."""
    os.makedirs(state, exist_ok=True)
    run = runner.run([programs.record_tool, script, state, "9"], cwd=cwd)
    found = re.search(r"record (\d+) bytes; session ([\d.]+) s, text ([\d.]+) s, write and flush ([\d.]+) s",
                      run.stdout)
    if run.status != 0 or not found:
        problems.add("the record tool failed: " + run.stderr.strip()[:500])
        return None
    return {"bytes": int(found.group(1)), "session": float(found.group(2)), "text": float(found.group(3)),
            "write": float(found.group(4))}


def bench_record(programs, session, runner, problems, session_seconds):
    """What the session's record costs: working the session out (every
    step's names on disk, what stood at each path), its text, its write with
    the file's and the directory's flush; beside the whole session."""
    print("\n  -- the session's record")
    record = run_record_tool(programs, session.path("script.xml"), session.root, os.path.join(runner.scratch, "state"),
                             runner, problems)
    if record is None:
        return None
    record["share"] = ratio(record["text"] + record["write"], session_seconds) if session_seconds else 0
    print("  %d bytes; session worked out %.1f ms, text %.1f ms, write and flush %.1f ms: %.1f %% of the session"
          % (record["bytes"], record["session"] * 1e3, record["text"] * 1e3, record["write"] * 1e3,
             100 * record["share"]))
    return record


def bench_small_record(programs, runner, problems):
    """The record of the bundled example's three steps, written to the
    scratch file system and to the system's temporary directory (a disk, as a
    player's home is), where its flushes cost what a disk asks."""
    example = os.path.join(runner.scratch, "example")
    shutil.copytree(os.path.join(BENCH_DIR, "..", "examples"), example)
    try:
        print("\n== 6. The record of a three-step session (the bundled example)")
        results = {}
        with tempfile.TemporaryDirectory(prefix="vantor-bench-state-") as disk_state:
            for label, state in (("scratch", os.path.join(runner.scratch, "state")), ("temporary directory", disk_state)):
                record = run_record_tool(programs, "hd-textures.xml", example, state, runner, problems)
                if record is None:
                    continue
                results[label] = record
                print("  in the %s: %d bytes; text %.3f ms, write and flush %.3f ms"
                      % (label, record["bytes"], record["text"] * 1e3, record["write"] * 1e3))
        return results
    finally:
        shutil.rmtree(example, ignore_errors=True)


def bench_size(args, programs, files, runner, problems, with_parts):
    print("\n== %s. %d files: sessions, the plan and the check" % ("3" if with_parts else "4", files))
    session = prepare_session(runner.scratch, files)
    try:
        result = {"files": files, "session": bench_sessions(args, programs, session, runner, problems)}
        if with_parts:
            result["parts"] = bench_session_parts(args, programs, session, runner, problems)
            result["record"] = bench_record(programs, session, runner, problems,
                                            result["session"]["vantor"] if result["session"] else None)
        result["plan"] = bench_plan_and_check(args, programs, session, runner, problems)
        return result
    finally:
        shutil.rmtree(session.work, ignore_errors=True)


def bench_one_directory(args, programs, runner, problems):
    """Sessions whose files all lie in one directory per tree, as in a mod
    that replaces a texture pack: each name a step creates or removes changes
    a listing of thousands."""
    print("\n== 5. %d files in one directory: sessions" % args.one_directory)
    session = prepare_session(runner.scratch, args.one_directory, sets=1)
    try:
        return {"files": args.one_directory, "session": bench_sessions(args, programs, session, runner, problems)}
    finally:
        shutil.rmtree(session.work, ignore_errors=True)


# Driver ------------------------------------------------------------------------


@dataclass
class Programs:
    vantor: str
    check: str
    plan_tool: str
    record_tool: str
    file_tool: str
    spawner: str
    dtd: str


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build", help="build directory holding vantor and bench/ (default: build)")
    parser.add_argument("--scratch", default=tempfile.gettempdir(), help="where the working directory is made")
    parser.add_argument("--size-mib", type=int, default=1024, help="size of the big file (default: 1024)")
    parser.add_argument("--files", type=int, default=10000, help="files staged by the session (default: 10000)")
    parser.add_argument("--large-files", type=int, default=100000,
                        help="files of the second, larger point; 0 leaves it out (default: 100000)")
    parser.add_argument("--one-directory", type=int, default=20000,
                        help="files of sessions with one directory per tree; 0 leaves them out (default: 20000)")
    parser.add_argument("--copy-reps", type=int, default=5, help="timed copies of the big file by each tool (default: 5)")
    parser.add_argument("--move-reps", type=int, default=5, help="moves there and back per file (default: 5)")
    parser.add_argument("--plan-runs", type=int, default=5, help="timed runs of each kind per size (default: 5)")
    return parser.parse_args()


def find_programs(build):
    names = {"vantor": "vantor", "check": "vantor-check", "plan_tool": "bench/vantor_plan_tool",
             "record_tool": "bench/vantor_record_tool",
             "file_tool": "bench/vantor_file_tool", "spawner": "bench/vantor_bench_spawn"}
    found = {key: os.path.join(build, name) for key, name in names.items()}
    for path in found.values():
        if not os.access(path, os.X_OK):
            sys.exit("%s is missing: build first (scripts/build %s)" % (path, build))
    if shutil.which("xmllint") is None:
        sys.exit("xmllint is missing: apt-get install libxml2-utils")
    return Programs(dtd=os.path.join(BENCH_DIR, "..", "resources", "launcher.dtd"), **found)


def check_space(scratch, size_mib, files):
    """Room for the big file and its copy, or for the largest session's trees
    and copies (a few KiB each; tmpfs takes a page per file), whichever is
    more: they are never there at once."""
    if not os.path.isdir(scratch):
        sys.exit("%s is not a directory" % scratch)
    needed = max(2 * size_mib * MIB, files * 8 * 1024) + 64 * MIB
    free = shutil.disk_usage(scratch).free
    if free < needed:
        sys.exit("%s has %d MiB free; %d MiB are needed" % (scratch, free // MIB, needed // MIB))


def print_header(args, scratch):
    print("Vantor staging benchmark")
    print("  scratch: %s (removed at the end)" % scratch)
    print("  machine: %s, %d CPUs; python %s" % (os.uname().release, os.cpu_count(), sys.version.split()[0]))
    print("  settings: --size-mib %d --files %d --large-files %d --one-directory %d --copy-reps %d --move-reps %d"
          " --plan-runs %d" % (args.size_mib, args.files, args.large_files, args.one_directory, args.copy_reps,
                               args.move_reps, args.plan_runs))


def goal(text, value, limit):
    """One line of the summary: a goal, its measured ratio and whether it is met."""
    state = "met" if value <= limit else "NOT MET"
    print("  %-62s %6.3f  (at most %g)  %s" % (text, value, limit, state))


def print_goals(args, copy, sizes, one_directory):
    print("\n== Goals (ratios of medians measured side by side in this run)")
    small_rss, big_rss = copy["rss"]
    goal("copy %d MiB: vantor / cp" % args.size_mib, copy["ratio"], 1.1)
    goal("copy tool peak RSS: %d MiB file / %d MiB file" % (args.size_mib, SMALL_COPY_MIB),
         ratio(big_rss["vantor"], small_rss["vantor"]), 1.1)
    first = sizes[0]
    if first["session"]:
        goal("session of %d files: vantor / python" % first["files"], first["session"]["ratio"], 0.6)
    for size in sizes:
        plan = size["plan"]
        goal("plan of %d files: vantor / xmllint" % size["files"], ratio(plan["plan"], plan["xmllint"]), 2.0)
    for size in sizes:
        plan = size["plan"]
        goal("vantor-check on %d files / the plan" % size["files"], ratio(plan["check"], plan["plan"]), 1.5)
    if "parts" in first:
        goal("vantor-check on %d files / vantor stopped after its plan" % first["files"],
             ratio(first["plan"]["check"], first["parts"]["plan only"]), 1.5)
    if len(sizes) > 1 and sizes[0]["session"] and sizes[1]["session"]:
        per_file = [size["session"]["vantor"] / size["files"] for size in sizes]
        goal("session per file: %d files / %d files" % (sizes[1]["files"], sizes[0]["files"]),
             ratio(per_file[1], per_file[0]), 1.2)
        goal("session peak RSS at %d files / xmllint's on the script" % sizes[1]["files"],
             ratio(sizes[1]["session"]["rss"], sizes[1]["plan"]["rss"]["xmllint"]), 1.5)
    if first.get("record"):
        goal("record of %d files (text, write, flushes) / the session" % first["files"], first["record"]["share"],
             0.05)
    if one_directory and one_directory["session"] and sizes[0]["session"]:
        goal("session per file: %d in one directory / %d spread" % (one_directory["files"], sizes[0]["files"]),
             ratio(one_directory["session"]["vantor"] / one_directory["files"],
                   sizes[0]["session"]["vantor"] / sizes[0]["files"]), 1.2)


def print_summary(args, copy, move):
    print("\n== Summary")
    print("  copy %d MiB: vantor %.3f s, cp %.3f s" % (args.size_mib, copy["vantor"], copy["cp"]))
    for label, (inside, wall) in move.items():
        print("  move %s: %.1f us in the call, %.2f ms whole process" % (label, inside * 1e6, wall * 1e3))


def main():
    args = parse_args()
    programs = find_programs(os.path.abspath(args.build))
    check_space(args.scratch, args.size_mib, max(args.files, args.large_files, args.one_directory))
    scratch = tempfile.mkdtemp(prefix="vantor-bench-", dir=args.scratch)
    problems = Problems()
    runner = Runner(programs.spawner, scratch)
    global STATE_HOME
    STATE_HOME = os.path.join(scratch, "state-home")
    try:
        print_header(args, scratch)
        copy = bench_copy(args, programs.file_tool, runner, problems)
        move = bench_move(args, programs.file_tool, runner, problems)
        sizes = [bench_size(args, programs, args.files, runner, problems, with_parts=True)]
        if args.large_files > 0:
            sizes.append(bench_size(args, programs, args.large_files, runner, problems, with_parts=False))
        one_directory = bench_one_directory(args, programs, runner, problems) if args.one_directory > 0 else None
        bench_small_record(programs, runner, problems)
        print_summary(args, copy, move)
        print_goals(args, copy, sizes, one_directory)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if problems.items:
        print("\n%d run(s) did not do their work; the numbers above are not to be trusted." % len(problems.items))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
