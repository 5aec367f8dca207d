#!/usr/bin/env bash
# The real program on the test desktop for a while, with a note reminder coming every minute that
# a screen reader answers ("Ok"), its resident memory sampled every minute. The notes are written
# into the program's own database before it starts: one per minute of the run. Run it through
# scripts/with-desktop:
#   scripts/with-desktop tests/bench/resident_with_reminders.sh [build dir] [minutes]
# Prints one line per minute: minutes, resident MiB, proportional MiB, reminders answered.
set -euo pipefail
build=${1:-build}
minutes=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)

command -v sqlite3 >/dev/null || { echo "needs sqlite3 (apt-get install sqlite3)" >&2; exit 1; }

home=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"

# A first start lays out the database; it is ended once the file holds its tables.
"$build/src/app/chispin" 2>"$home/first.log" &
pid=$!
db=""
for _ in $(seq 300); do
    db=$(find "$XDG_DATA_HOME" -name asistente.db 2>/dev/null | head -1 || true)
    if [ -n "$db" ] && sqlite3 "$db" "SELECT remind_at FROM notes LIMIT 0" 2>/dev/null; then break; fi
    db=""
    sleep 0.1
done
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
[ -n "$db" ] || { echo "the program laid out no database" >&2; exit 1; }

# One note per minute of the run, each reminding at the half of its minute.
now_ms=$(($(date +%s) * 1000))
day=$(date +%F)
{
    echo "BEGIN;"
    for i in $(seq "$minutes"); do
        echo "INSERT INTO notes (day, text, tag, created_at, remind_at)" \
            "VALUES ('$day', 'Recordatorio $i', 'trabajo', $now_ms, $((now_ms + (i * 60 - 30) * 1000)));"
    done
    echo "COMMIT;"
} | sqlite3 "$db"

"$build/src/app/chispin" 2>"$home/chispin.log" &
pid=$!
xdotool mousemove 5 5

rss() { awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup"; }
pss() { awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup"; }
answered=0
printf '%-8s %14s %10s %10s\n' minutes "resident MiB" "PSS MiB" answered
start=$(date +%s)
for minute in $(seq 0 "$minutes"); do
    # Until the next whole minute: answer each reminder as it shows.
    while [ "$minute" -gt 0 ] && [ $(($(date +%s) - start)) -lt $((minute * 60)) ]; do
        if /usr/bin/python3 "$here/../e2e/accessible_texts.py" --action Press Ok 2>/dev/null | grep -q done; then
            answered=$((answered + 1))
        fi
        sleep 5
    done
    kill -0 "$pid" 2>/dev/null || { echo "the program ended" >&2; exit 1; }
    awk -v m="$minute" -v r="$(rss)" -v p="$(pss)" -v a="$answered" \
        'BEGIN { printf "%-8d %14.1f %10.1f %10d\n", m, r / 1024, p / 1024, a }'
done
