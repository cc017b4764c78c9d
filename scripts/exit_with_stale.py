#!/usr/bin/env python3
"""Times a quick application from process start to exit with stale launcher
directories beside its own.

Usage: exit_with_stale.py RUNS LAUNCHER BASE COUNT...  For each COUNT the launcher
runs with TMPDIR=BASE/COUNT, where COUNT directories of ended starts (named as the
launcher names them, each with its unlocked lock file and a small archive) wait in
its per-user folder; before every run the folder is topped up to COUNT again (not
timed). The counts run interleaved, RUNS times each. Printed per count: the median
start-to-exit time, its ratio to the first count, and the median number of stale
directories one start removed.
"""
import os
import statistics
import sys

from timed_child import run_child_ok


def user_folder(base, count):
    folder = os.path.join(base, str(count), f"zelto-{os.geteuid()}")
    os.makedirs(folder, mode=0o700, exist_ok=True)
    return folder


def stale_names(folder):
    return {name for name in os.listdir(folder) if name.startswith("ztoSTALE")}


def top_up(folder, count):
    present = stale_names(folder)
    for i in range(count):
        name = f"ztoSTALE{i:06d}.tmp_dir{i + 1}"
        if name in present:
            continue
        path = os.path.join(folder, name)
        os.mkdir(path, 0o700)
        for file_name, size in (("zelto.lock", 0), ("app.jar", 4096)):
            with open(os.path.join(path, file_name), "wb") as out:
                out.write(b"\0" * size)
    return len(stale_names(folder))


def one_run(launcher, tmpdir):
    return run_child_ok([launcher], dict(os.environ, TMPDIR=tmpdir))[0]



def main():
    runs, launcher, base = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    counts = [int(count) for count in sys.argv[4:]]
    times = {count: [] for count in counts}
    removed = {count: [] for count in counts}
    for _ in range(runs):
        for count in counts:
            folder = user_folder(base, count)
            before = top_up(folder, count)
            times[count].append(one_run(launcher, os.path.join(base, str(count))))
            removed[count].append(before - len(stale_names(folder)))
    first = statistics.median(times[counts[0]])
    for count in counts:
        median = statistics.median(times[count])
        print(f"{count:6d} stale directories   median {median * 1000:7.1f} ms   ratio to {counts[0]}: "
              f"{median / first:.2f}   removed per start: {statistics.median(removed[count]):.0f}")


if __name__ == "__main__":
    main()
