#!/usr/bin/env python3
"""Times commands from process start to their first line on standard output.

Usage: first_line_time.py RUNS -- NAME=COMMAND... (each COMMAND a shell-free
argument list separated by spaces). The commands run interleaved, RUNS times
each; the median per command is printed, then each command's ratio to the first.
An optional per-command preparation ("prep:NAME=COMMAND") runs before every run
of NAME and is not timed.
"""
import os
import shlex
import statistics
import subprocess
import sys
import time


def first_line_seconds(argv):
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    child.stdout.readline()
    elapsed = time.perf_counter() - start
    child.stdout.read()
    child.wait()
    if child.returncode != 0:
        raise SystemExit(f"{argv[0]} exited with {child.returncode}")
    return elapsed


def main():
    runs = int(sys.argv[1])
    commands, preparations = [], {}
    for argument in sys.argv[3:]:
        name, _, command = argument.partition("=")
        if name.startswith("prep:"):
            preparations[name[5:]] = shlex.split(command)
        else:
            commands.append((name, shlex.split(command)))
    times = {name: [] for name, _ in commands}
    for _ in range(runs):
        for name, argv in commands:
            if name in preparations:
                subprocess.run(preparations[name], check=True)
            times[name].append(first_line_seconds(argv))
    base = statistics.median(times[commands[0][0]])
    for name, _ in commands:
        median = statistics.median(times[name])
        print(f"{name:28s} median {median * 1000:7.1f} ms   ratio to {commands[0][0]}: {median / base:.2f}")


if __name__ == "__main__":
    main()
