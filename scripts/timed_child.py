"""One child process, timed: the benchmark scripts' shared way of starting a launcher.

Output goes to /dev/null so that writing it is not timed; os.wait4 gives the child's
own CPU time and peak memory, which time.perf_counter alone cannot.
"""

import os
import time


def run_child(argv, env=None):
    """(seconds from spawn to exit, CPU seconds, peak kB, exit code) of one run of argv."""
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ if env is None else env, file_actions=[
        (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
        (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)])
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    return elapsed, usage.ru_utime + usage.ru_stime, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def run_child_ok(argv, env=None):
    """run_child without the exit code, ending the benchmark when the child failed."""
    elapsed, cpu, peak, code = run_child(argv, env)
    if code != 0:
        raise SystemExit(f"{argv[0]} exited with {code}")
    return elapsed, cpu, peak
