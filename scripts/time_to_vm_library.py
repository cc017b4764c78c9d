#!/usr/bin/env python3
"""Times commands from their start to the moment they open the VM library.

Usage: time_to_vm_library.py RUNS -- NAME=COMMAND... Each run is traced with
strace, stopping only at execve and openat (a seccomp filter lets every other
system call through untraced), from the first execve to the first successful
openat of libjvm.so. The commands run interleaved; the median per command is
printed. The traced calls themselves cost a few microseconds each, so the
figures are upper bounds.
"""
import os
import shlex
import statistics
import subprocess
import sys
import tempfile


def seconds_to_library(argv, trace):
    subprocess.run(["strace", "-f", "--seccomp-bpf", "-e", "trace=execve,openat", "-ttt", "-o", trace] + argv,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    start = opened = None
    with open(trace) as lines:
        for line in lines:
            fields = line.split(None, 2)
            if len(fields) < 3:
                continue
            stamp, call = float(fields[1]), fields[2]
            if start is None and call.startswith("execve("):
                start = stamp
            elif call.startswith("openat(") and "/libjvm.so\"" in call and "= -1" not in call:
                opened = stamp
                break
    if start is None or opened is None:
        raise SystemExit(f"{argv[0]}: no start or no VM library in the trace")
    return opened - start


def main():
    runs = int(sys.argv[1])
    commands = []
    for argument in sys.argv[3:]:
        name, _, command = argument.partition("=")
        commands.append((name, shlex.split(command)))
    times = {name: [] for name, _ in commands}
    with tempfile.TemporaryDirectory() as scratch:
        trace = os.path.join(scratch, "trace")
        for _ in range(runs):
            for name, argv in commands:
                times[name].append(seconds_to_library(argv, trace))
    for name, _ in commands:
        print(f"{name:28s} median {statistics.median(times[name]) * 1000:6.2f} ms to opening libjvm.so")


if __name__ == "__main__":
    main()
