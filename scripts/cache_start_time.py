#!/usr/bin/env python3
"""Times starts that fill the extraction cache against other starts.

Usage: cache_start_time.py RUNS CACHE_DIR -- NAME=COMMAND... (each COMMAND a
shell-free argument list separated by spaces). The commands run interleaved,
RUNS times each; before every run of a command whose NAME begins with "cold:"
CACHE_DIR is removed (not timed), so that start extracts into an empty cache.
Per command: the median wall time, the median CPU time, the largest peak
resident set and the exit code, then the wall-time ratio to the first.
"""
import os
import shlex
import shutil
import statistics
import sys

from timed_child import run_child


def one_run(argv):
    return run_child(argv)



def main():
    runs = int(sys.argv[1])
    cache = sys.argv[2]
    commands = [arg.split("=", 1) for arg in sys.argv[4:]]
    walls = {name: [] for name, _ in commands}
    cpus = {name: [] for name, _ in commands}
    peaks = {name: 0 for name, _ in commands}
    codes = {name: set() for name, _ in commands}
    for _ in range(runs):
        for name, command in commands:
            if name.startswith("cold:"):
                shutil.rmtree(cache, ignore_errors=True)
            wall, cpu, peak, code = one_run(shlex.split(command))
            walls[name].append(wall)
            cpus[name].append(cpu)
            peaks[name] = max(peaks[name], peak)
            codes[name].add(code)
    first = statistics.median(walls[commands[0][0]])
    for name, _ in commands:
        wall = statistics.median(walls[name])
        shown = name[len("cold:"):] if name.startswith("cold:") else name
        print(f"{shown}: {wall:.3f} s wall, {statistics.median(cpus[name]):.3f} s CPU, "
              f"peak {peaks[name] / 1024:.1f} MB, exit {','.join(map(str, sorted(codes[name])))}, "
              f"ratio {wall / first:.2f}")


if __name__ == "__main__":
    main()
