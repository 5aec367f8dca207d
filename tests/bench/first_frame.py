#!/usr/bin/python3
"""Time from process start to the first painted mascot frame, over several fresh starts. Each
start gets its own empty home, as on a first run; the time runs from just before the program is
started (so the loading of its libraries counts) to the moment the mascot view logs its first
frame, both read on the monotonic clock. Prints every start, then the least, the median and the
most, and the load average before and after, since other work on the machine shows in the
figures. Run it through scripts/with-desktop:
    scripts/with-desktop tests/bench/first_frame.py [build dir] [starts]
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

FIRST_FRAME = re.compile(r"^\s*(\d+)\.(\d{3}) chispin\.mascot: first frame after (\d+) ms$", re.M)


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def one_start(build):
    home = tempfile.mkdtemp()
    env = dict(os.environ, XDG_CONFIG_HOME=f"{home}/config", XDG_DATA_HOME=f"{home}/data",
               XDG_CACHE_HOME=f"{home}/cache", QT_LOGGING_RULES="chispin.mascot.info=true",
               # Seconds since boot on the monotonic clock: the clock time.monotonic() reads.
               QT_MESSAGE_PATTERN="%{time boot} %{category}: %{message}")
    with open(f"{home}/log", "w+") as log:
        started = time.monotonic()
        program = subprocess.Popen([f"{build}/src/app/chispin"], env=env, stderr=log)
        try:
            deadline = started + 30
            while time.monotonic() < deadline:
                log.seek(0)
                found = FIRST_FRAME.search(log.read())
                if found:
                    painted = int(found[1]) + int(found[2]) / 1000
                    return (painted - started) * 1000, int(found[3])
                time.sleep(0.05)
            sys.exit("first_frame: no first frame logged within 30 s")
        finally:
            program.terminate()
            program.wait(10)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    starts = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    print(f"load average before: {load()}")
    figures = []
    for turn in range(starts):
        since_start, since_main = one_start(build)
        figures.append(since_start)
        print(f"start {turn + 1:2}: first frame {since_start:4.0f} ms after the process started, "
              f"{since_main:4} ms after main began")
        time.sleep(1)
    print(f"load average after: {load()}")
    print(f"first frame over {starts} starts: least {min(figures):.0f} ms, "
          f"median {statistics.median(figures):.0f} ms, most {max(figures):.0f} ms")


main()
