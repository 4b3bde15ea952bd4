"""The baseline for a launcher session: the same file steps in plain Python.

    python3 replay_plan.py PLAN [HOOK...]

PLAN holds "move|copy<TAB>source<TAB>destination" lines of absolute paths.
Applies every move, then every copy (os.rename, shutil.copyfile), runs HOOK
if given, then removes the copies newest first (os.remove) and moves the
moved files back newest first. No checks beyond what the calls do themselves.
"""

import os
import shutil
import subprocess
import sys


def read_plan(path):
    moves, copies = [], []
    with open(path, encoding="utf-8") as plan:
        for line in plan:
            method, src, dest = line.rstrip("\n").split("\t")
            (moves if method == "move" else copies).append((src, dest))
    return moves, copies


def main():
    moves, copies = read_plan(sys.argv[1])
    for src, dest in moves:
        os.rename(src, dest)
    for src, dest in copies:
        shutil.copyfile(src, dest)
    if len(sys.argv) > 2:
        subprocess.run(sys.argv[2:], check=True)
    for _, dest in reversed(copies):
        os.remove(dest)
    for src, dest in reversed(moves):
        os.rename(dest, src)


if __name__ == "__main__":
    main()
