#!/usr/bin/env bash
# Starts the built companion on a private desktop, leaves the pointer far from the window and
# samples its CPU time and resident memory over a while. Run it through scripts/with-desktop:
#   scripts/with-desktop tests/bench/measure_idle_cost.sh [build dir] [seconds] [mascot size %|hidden]
# "hidden" hides the window from the tray first: nothing is shown and only the host's own
# watchers run.
set -euo pipefail
. "$(dirname "$0")/tray_icon.sh"
build=${1:-build}
seconds=${2:-30}
size=${3:-}
hidden=""
if [ "$size" = hidden ]; then hidden=1; size=""; fi

home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
if [ -n "$size" ]; then
    mkdir -p "$XDG_CONFIG_HOME/chispin"
    printf '{"mascotSize":"%s"}\n' "$size" >"$XDG_CONFIG_HOME/chispin/settings.json"
fi

start_ns=$(date +%s%N)
QT_LOGGING_RULES="chispin.mascot.info=true" "$build/src/app/chispin" 2>"$home/log" &
pid=$!
# The first painted mascot frame is logged by the mascot view.
for _ in $(seq 200); do grep -q "first frame" "$home/log" 2>/dev/null && break; sleep 0.02; done
first_frame=$(grep -o "first frame after [0-9]* ms" "$home/log" | head -1 || true)
# The greeting shows for 5 s while the mascot talks: idle begins after it.
sleep 9
if [ -n "$hidden" ]; then
    click_tray_icon
    sleep 1
fi
xdotool mousemove 5 5

label="mascot size ${size:-default}"
[ -n "$hidden" ] && label="window hidden"
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
rss_kib() { awk '/VmRSS/ {print $2}' "/proc/$pid/status"; }

cpu0=$(cpu)
t0=$(date +%s%N)
peak=0
for _ in $(seq "$seconds"); do
    sleep 1
    r=$(rss_kib)
    [ "$r" -gt "$peak" ] && peak=$r
done
cpu1=$(cpu)
t1=$(date +%s%N)

awk -v c0="$cpu0" -v c1="$cpu1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v rss="$(rss_kib)" -v peak="$peak" \
    -v label="$label" -v ff="${first_frame:-not logged}" 'BEGIN {
    wall = (t1 - t0) / 1e9; cpu = (c1 - c0) / hz
    printf "%s: %.1f s sampled, CPU %.3f s = %.3f %% of one core, resident %.1f MiB (peak %.1f MiB), %s\n",
        label, wall, cpu, 100 * cpu / wall, rss / 1024, peak / 1024, ff
}'
