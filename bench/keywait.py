#!/usr/bin/env python3
"""How long the final wait goes on after one key: the program is run on a pseudo-terminal with
a count of 0, and the time from the key to the program's end is taken, RUNS times (20 unless
given). Usage: bench/keywait.py PROGRAM [RUNS]"""
import os
import pty
import select
import statistics
import sys
import time


def keytoend(program):
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(program, [program])
    shown = b""
    answered = False
    while b"grater than average" not in shown:
        ready, _, _ = select.select([fd], [], [], 10)
        if not ready:
            os.kill(pid, 9)
            sys.exit("the report did not come; the screen showed: %r" % shown)
        shown += os.read(fd, 4096)
        if not answered and b"Lessons : " in shown:
            os.write(fd, b"0\n")
            answered = True
    time.sleep(0.3)  # the wait's mode is on by then
    pressed = time.monotonic()
    os.write(fd, b"k")
    os.waitpid(pid, 0)
    ended = time.monotonic()
    os.close(fd)
    return (ended - pressed) * 1000


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 20
    times = [keytoend(sys.argv[1]) for _ in range(runs)]
    print("one key to the end, %d runs: min %.1f ms, median %.1f ms, max %.1f ms"
          % (runs, min(times), statistics.median(times), max(times)))


main()
