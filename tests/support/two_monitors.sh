#!/usr/bin/env bash
# Runs a command on an X server of its own with two monitors side by side, as a laptop with a
# second screen has them: "A", 1920 x 1080 at (0, 0), and "B", 2880 x 1620 at (1920, 0), which
# Qt scales by 1.5 (QT_SCREEN_SCALE_FACTORS). Xvfb keeps one monitor only, so this is the real
# X server with its dummy video driver, whose RandR monitors can be added, removed and resized
# while the command runs (xrandr --setmonitor / --delmonitor), with a window manager (openbox).
#
# Exits 77 (skipped) when the X server or its dummy driver is missing, unless
# CHISPIN_REQUIRE_DESKTOP is set.
set -euo pipefail

missing() {
    echo "two-monitors: $1" >&2
    if [ -n "${CHISPIN_REQUIRE_DESKTOP:-}" ] && [ "${CHISPIN_REQUIRE_DESKTOP}" != 0 ]; then
        exit 1
    fi
    exit 77
}
command -v Xorg >/dev/null || missing "no X server (package xserver-xorg-core)"
[ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] ||
    missing "no dummy video driver (package xserver-xorg-video-dummy)"
command -v xrandr >/dev/null || missing "no xrandr (package x11-xserver-utils)"

scratch=$(mktemp -d /tmp/chispin-monitors.XXXXXX)
pids=()
cleanup() {
    local status=$? i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$scratch"
    exit "$status"
}
trap cleanup EXIT

cat >"$scratch/xorg.conf" <<'CONF'
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 64000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    Modeline "4800x1620" 100.0 4800 4832 4864 4896 1620 1623 1626 1629
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 4800 1620
        Modes "4800x1620"
    EndSubSection
EndSection
CONF

Xorg -displayfd 3 -config "$scratch/xorg.conf" -configdir "$scratch" -noreset -nolisten tcp \
    -logfile "$scratch/xorg.log" 3>"$scratch/display" >"$scratch/xorg.out" 2>&1 &
pids+=($!)
for _ in $(seq 300); do
    [ -s "$scratch/display" ] && break
    kill -0 "${pids[-1]}" 2>/dev/null || { tail -n 20 "$scratch/xorg.log" >&2; missing "the X server did not start"; }
    sleep 0.1
done
[ -s "$scratch/display" ] || missing "the X server did not come up"
export DISPLAY=":$(head -n 1 "$scratch/display")"

xrandr --setmonitor A 1920/508x1080/286+0+0 DUMMY0 >/dev/null
xrandr --setmonitor B 2880/762x1620/429+1920+0 none >/dev/null

openbox >"$scratch/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do
    [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] && break
    sleep 0.1
done

export QT_QPA_PLATFORM=xcb QT_SCREEN_SCALE_FACTORS="A=1;B=1.5"
"$@"
