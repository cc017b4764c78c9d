#!/usr/bin/env python3
"""Times commands from process start to exit, with their peak memory.

Usage: exit_time.py RUNS -- NAME=COMMAND... (each COMMAND a shell-free argument
list separated by spaces). The commands run interleaved, RUNS times each; per
command the median wall time, the median CPU time (user + system, the command
and its children) and the largest peak resident set are printed, then each
command's wall-time ratio to the first.
"""
import shlex
import statistics
import sys

from timed_child import run_child_ok


def one_run(argv):
    return run_child_ok(argv)



def main():
    runs = int(sys.argv[1])
    commands = [arg.split("=", 1) for arg in sys.argv[3:]]
    walls = {name: [] for name, _ in commands}
    cpus = {name: [] for name, _ in commands}
    peaks = {name: 0 for name, _ in commands}
    for _ in range(runs):
        for name, command in commands:
            wall, cpu, peak = one_run(shlex.split(command))
            walls[name].append(wall)
            cpus[name].append(cpu)
            peaks[name] = max(peaks[name], peak)
    first = statistics.median(walls[commands[0][0]])
    for name, _ in commands:
        wall = statistics.median(walls[name])
        print(f"{name}: {wall:.3f} s wall, {statistics.median(cpus[name]):.3f} s CPU, "
              f"peak {peaks[name] / 1024:.1f} MB, ratio {wall / first:.2f}")


if __name__ == "__main__":
    main()
