#!/usr/bin/env bash
# The cost of standing still, side by side with two plain X11 desktop pets drawn with Xlib:
# starts the built companion, oneko and xpenguins (one penguin) on one desktop, waits while the
# companion greets, then reads each process's CPU time over the same period, and its resident and
# proportional memory at the end, and how often each of the companion's threads woke up (its
# context switches: every sleep that ended). Run it through scripts/with-desktop:
#   scripts/with-desktop tests/bench/idle_beside_x11_pets.sh [build dir] [seconds] [size %|hidden]
# "hidden": the companion at its default size, hidden from its tray icon before the measurement.
# Needs the Debian packages oneko and xpenguins.
set -euo pipefail
. "$(dirname "$0")/tray_icon.sh"
build=${1:-build}
seconds=${2:-60}
size=${3:-100}
settle=30
hidden=""
if [ "$size" = hidden ]; then hidden=1; size=100; fi

export PATH="$PATH:/usr/games"
for pet in oneko xpenguins; do
    command -v "$pet" >/dev/null || { echo "needs $pet (apt-get install $pet)" >&2; exit 1; }
done

home=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
mkdir -p "$XDG_CONFIG_HOME/chispin"
printf '{"mascotSize":"%s"}\n' "$size" >"$XDG_CONFIG_HOME/chispin/settings.json"

"$build/src/app/chispin" 2>"$home/chispin.log" &
pids+=($!)
oneko >/dev/null 2>&1 &
pids+=($!)
xpenguins -n 1 >/dev/null 2>&1 &
pids+=($!)
names=("Chispín ($size %)" oneko "xpenguins -n 1")
[ -n "$hidden" ] && names[0]="Chispín (hidden)"

# The pointer rests far from every window, as when nobody looks.
xdotool mousemove 5 5
sleep "$settle"
if [ -n "$hidden" ]; then
    click_tray_icon
    sleep 1
    xdotool mousemove 5 5
    sleep 2
fi

# "thread id, nanoseconds on a CPU" for every thread of a process: the scheduler's own count,
# without the 10 ms steps of the tick counts in /proc/PID/stat, which at these rates would be a few
# per cent.
task_ns() {
    local task
    for task in /proc/"$1"/task/*; do
        echo "${task##*/} $(awk '{print $1}' "$task/schedstat" 2>/dev/null)"
    done
}
# The time the threads spent on a CPU between two readings of task_ns. A thread that ended in
# between (the thread pool lets idle workers go after 30 s) takes its whole time with it, so each
# thread counts only what it spent since the first reading, or since it began.
spent_ns() {
    awk 'NR == FNR {before[$1] = $2; next} {n += $2 - ($1 in before ? before[$1] : 0)}
        END {printf "%d\n", n}' <(echo "$1") <(echo "$2")
}
# "thread id, name, voluntary context switches (every sleep that ended), CPU nanoseconds" for
# every thread of the companion.
threads() {
    local task
    for task in /proc/"${pids[0]}"/task/*; do
        awk -v id="${task##*/}" -v ticks="$(awk '{print $1}' "$task/schedstat" 2>/dev/null)" \
            '/^Name:/ {sub(/^Name:[ \t]*/, ""); gsub(/ /, "_"); name = $0}
            /^voluntary_ctxt_switches/ {n = $2}
            END {print id, name, n, ticks}' "$task/status" 2>/dev/null || true
    done
}
before=()
for pid in "${pids[@]}"; do before+=("$(task_ns "$pid")"); done
threads_before=$(threads)
t0=$(date +%s%N)
sleep "$seconds"
t1=$(date +%s%N)
threads_after=$(threads)

printf '%-22s %12s %14s %10s\n' "" "CPU of a core" "resident MiB" "PSS MiB"
for i in "${!pids[@]}"; do
    pid=${pids[i]}
    spent=$(spent_ns "${before[i]}" "$(task_ns "$pid")")
    rss=$(awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup")
    pss=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")
    awk -v name="${names[i]}" -v c="$spent" -v t0="$t0" -v t1="$t1" \
        -v rss="$rss" -v pss="$pss" 'BEGIN {
        printf "%-22s %11.3f%% %14.1f %10.1f\n", name, 100 * c / (t1 - t0), rss / 1024, pss / 1024
    }'
done

echo
echo "the companion's threads: wake-ups per second, CPU of a core"
join <(sort <<<"$threads_before") <(sort <<<"$threads_after") |
    awk -v t0="$t0" -v t1="$t1" '{s = (t1 - t0) / 1e9; w = ($6 - $3) / s
        c = 100 * ($7 - $4) / 1e9 / s; wakes += w; cpu += c
        printf "  %-18s %8.2f %8.3f%%\n", $2, w, c} END {printf "  %-18s %8.2f %8.3f%%\n", "all", wakes, cpu}'
