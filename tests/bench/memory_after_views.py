#!/usr/bin/python3
"""Resident memory of the companion after a day's first minutes: started afresh with no voice key
stored, so the greeting is spoken by the system voice; then every panel is opened once from the
mascot's menu, as a hand does (settings included, which reads the credential store), and closed;
then it stands still for a minute. Prints RSS and PSS from /proc/PID/smaps_rollup and the
mappings that hold the most, read at least 90 s after the start; then how much of it the
program touches in the next half minute. Run it through scripts/with-desktop, which gives it an
X server, a speech service and a keyring:
    scripts/with-desktop tests/bench/memory_after_views.py [build dir] [quiet seconds]
"""
import os
import re
import subprocess
import sys
import tempfile
import time
from collections import defaultdict

HERE = os.path.dirname(os.path.abspath(__file__))
READER = os.path.join(HERE, "..", "e2e", "accessible_texts.py")
ENTRIES = [("Foco", "Foco"), ("Notas", "Notas"), ("Hoy", "Hoy"),
           ("Agenda", "Agenda"), ("Ajustes", "Ajustes")]
MASCOT_ALONE_MAX_HEIGHT = 140  # a taller lit area means a bubble shows with the mascot
EARLIEST_READING_S = 90


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, check=False).stdout


def wait_for(condition, timeout_s, what):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.2)
    sys.exit(f"memory_after_views: {what} did not happen within {timeout_s} s")


def main_window():
    for wid in run("xdotool", "search", "--onlyvisible", "--name", "^Chispín$").split():
        geometry = run("xwininfo", "-id", wid)
        numbers = {key: int(value) for key, value in
                   re.findall(r"(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s+(-?\d+)",
                              geometry)}
        if numbers.get("Width", 0) > 100:
            return (numbers["Absolute upper-left X"], numbers["Absolute upper-left Y"],
                    numbers["Width"], numbers["Height"])
    return None


def lit_area():
    """Where the mascot is drawn: without a compositor the window's transparent parts show black,
    so what is lit is the mascot, unless a bubble shows too (then nothing is returned)."""
    window = main_window()
    if not window:
        return None
    x0, y0, w, h = window
    shot = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x0}+{y0}",
                           "-depth", "8", "ppm:-"],
                          capture_output=True, check=False).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", shot)
    if not header:
        return None
    width, height = int(header[1]), int(header[2])
    pixels = shot[header.end():]
    left = top = 1 << 30
    right = bottom = -1
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        for x in range(width):
            if row[3 * x] + row[3 * x + 1] + row[3 * x + 2] > 60:
                left, right, top, bottom = min(left, x), max(right, x), min(top, y), max(bottom, y)
    if right < 0 or bottom - top + 1 > MASCOT_ALONE_MAX_HEIGHT:
        return None
    return (x0 + (left + right) // 2, y0 + (top + bottom) // 2)


def shown(name):
    """The centre of the first showing object named `name`, as a screen reader finds it."""
    for line in run("/usr/bin/python3", READER).splitlines():
        parts = line.split("\t")
        if len(parts) == 3 and parts[1] == name:
            x, y, w, h = map(int, parts[2].split(","))
            return (x + w // 2, y + h // 2)
    return None


def click(at, button=1):
    run("xdotool", "mousemove", str(at[0]), str(at[1]))
    time.sleep(0.15)
    run("xdotool", "click", str(button))


def open_and_close(entry, title):
    click(wait_for(lit_area, 30, "the mascot standing alone"), 3)
    click(wait_for(lambda: shown(entry), 10, f"the menu entry {entry}"))
    wait_for(lambda: shown(title), 10, f"the panel {title}")
    time.sleep(2)  # what the panel reads on opening arrives
    run("xdotool", "key", "Escape")
    wait_for(lambda: not shown(title), 10, f"the panel {title} closing")


def kib(path, field):
    with open(path) as f:
        return int(re.search(rf"^{field}:\s+(\d+) kB", f.read(), re.M)[1])


def per_mapping(pid, field):
    """(file name or "" for the program's own memory, KiB) of `field` for each mapping."""
    name = ""
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            head = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                name = head[5] if len(head) > 5 else ""
            elif head[0] == f"{field}:":
                yield name, int(head[1])


def largest_mappings(pid, count=15):
    rss = defaultdict(int)
    for name, size in per_mapping(pid, "Rss"):
        rss[name or "[anonymous]"] += size
    return sorted(rss.items(), key=lambda item: -item[1])[:count]


def referenced_kib(pid):
    """KiB of the program's files and of its own memory that it touched since the accessed bits
    were last cleared. Pages of files that other processes map too count as touched when those
    touch them."""
    files = own = 0
    for name, size in per_mapping(pid, "Referenced"):
        if name.startswith("/"):
            files += size
        else:
            own += size
    return files, own


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    quiet_s = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    home = tempfile.mkdtemp()
    env = dict(os.environ, XDG_CONFIG_HOME=f"{home}/config", XDG_DATA_HOME=f"{home}/data",
               XDG_CACHE_HOME=f"{home}/cache")
    log = open(f"{home}/log", "w+")
    started = time.monotonic()
    program = subprocess.Popen([f"{build}/src/app/chispin"], env=env, stderr=log)
    try:
        run("xdotool", "mousemove", "5", "5")
        wait_for(lambda: "the system voice speaks" in open(f"{home}/log").read(), 30,
                 "the greeting through the system voice")
        for entry, title in ENTRIES:
            open_and_close(entry, title)
        run("xdotool", "mousemove", "5", "5")
        views_done = time.monotonic()
        time.sleep(max(views_done + quiet_s, started + EARLIEST_READING_S) - time.monotonic())
        rollup = f"/proc/{program.pid}/smaps_rollup"
        print(f"after {time.monotonic() - started:.0f} s, the views closed "
              f"{time.monotonic() - views_done:.0f} s before:")
        for field in ("Rss", "Pss", "Pss_Anon", "Pss_File", "Anonymous"):
            print(f"  {field:<10} {kib(rollup, field) / 1024:7.1f} MiB")
        print("largest mappings (RSS):")
        for name, size in largest_mappings(program.pid):
            print(f"  {size / 1024:7.1f} MiB  {name}")
        # How much of that it still uses: the pages it touches in the next half minute.
        with open(f"/proc/{program.pid}/clear_refs", "w") as f:
            f.write("1")
        time.sleep(30)
        files, own = referenced_kib(program.pid)
        print(f"touched in the next 30 s: {files / 1024:.1f} MiB of mapped files, "
              f"{own / 1024:.1f} MiB of its own memory")
    finally:
        program.terminate()
        program.wait(10)


main()
