#!/usr/bin/env bash
# The Windows program used as a person would, under Wine: installed silently from its installer
# into a fresh Wine prefix of a user whose name has accents, started from its Start-menu entry,
# looked at, driven with the pointer and the keyboard, updated while it runs (silently and through
# the installer's window), ended, uninstalled while it runs, and installed into a folder given
# with /D=. Runs on the test desktop of scripts/with-desktop (X server, window manager, tray), to
# which it adds a compositor for the transparent window.
# Usage: installed_program.sh INSTALLER
set -euo pipefail

installer=$(realpath "$1")
work=$(mktemp -d /tmp/chispin-windows.XXXXXX)
# A fresh prefix, without the offers to install Mono and Gecko, which the program needs neither.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The Windows user's name, and so every folder of the profile, has accents and a space (Wine
# takes it from WINEUSERNAME, Wine 8.0 from USER).
export WINEUSERNAME="José Ñandú"
export USER=$WINEUSERNAME

checks=0
failures=0
pass() { checks=$((checks + 1)); echo "ok      $1"; }
fail() { checks=$((checks + 1)); failures=$((failures + 1)); echo "FAILED  $1"; }
# check DESCRIPTION COMMAND...: one check, counted.
check() {
    local what=$1; shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}
# within SECONDS COMMAND...: whether COMMAND succeeds within that time, tried every 0.25 s.
within() {
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.25
    done
}
summary() {
    echo "$checks checks, $failures failed"
    [ "$failures" -eq 0 ]
}
# stop WHY: what follows cannot be checked.
stop() {
    fail "$1"
    echo "(the checks after this one need it)"
    summary || true
    exit 1
}

compositor=""
cleanup() {
    local status=$?
    wineserver -k 2>/dev/null || true
    [ -z "$compositor" ] || kill "$compositor" 2>/dev/null || true
    if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "kept for a look: $work"; fi
}
trap cleanup EXIT

xcompmgr >"$work/xcompmgr.log" 2>&1 &
compositor=$!
# Set up the prefix, then keep one Wine server for the whole run (see RunWindowsLayerTests.cmake).
wineboot --init >"$work/wineboot.log" 2>&1
wineserver --wait
wineserver --persistent
# Windows' own folders of this prefix, as Linux paths (the console's code page would garble the
# user's name if Wine were asked).
profile="$WINEPREFIX/drive_c/users/$WINEUSERNAME"
[ -d "$profile" ] || stop "the prefix has a profile for \"$WINEUSERNAME\""
local_data="$profile/AppData/Local"
roaming="$profile/AppData/Roaming"
install_dir="$local_data/Programs/Chispín"
shortcut="$roaming/Microsoft/Windows/Start Menu/Programs/Chispín.lnk"
database="$roaming/chispin/asistente.db"
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
run_value=app.chispin.companion
uninstall_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$run_value"
credential=fish-audio-api-key.asistente-fantel

registry_has() { wine reg query "$@" >/dev/null 2>&1; }
run_value_set() { registry_has "$run_key" /v "$run_value"; }
run_value_gone() { ! run_value_set; }
credential_stored() {
    wine reg query 'HKCU\Software\Wine\Credential Manager' /s 2>/dev/null | grep -qF "$credential"
}
glasses() { sqlite3 -readonly "$database" "SELECT count(*) FROM xp_events WHERE kind = 'water'" 2>/dev/null; }
one_glass() { [ "$(glasses)" = 1 ]; }
# The program's processes in this Wine prefix, whose files they map (other prefixes on the
# machine may run one too).
program_pids() {
    local pid
    for pid in $(pgrep -f '[\\/]chispin\.exe'); do
        grep -qF "$WINEPREFIX/" "/proc/$pid/maps" 2>/dev/null && echo "$pid"
    done
    return 0
}
running() { [ -n "$(program_pids)" ]; }
not_running() { ! running; }
# The first of them. Not through head: it would leave the list's writer to a broken pipe, which
# pipefail and set -e turn into the end of the whole run when two copies are up at once.
program_pid() { local pids; pids=$(program_pids); printf '%s' "${pids%%$'\n'*}"; }

# --- Installing -----------------------------------------------------------------------------
started=$SECONDS
check "the installer ends without error (/S)" wine "$installer" /S
echo "        installed in $((SECONDS - started)) s"
check "the program is in %LOCALAPPDATA%\\Programs\\Chispín" test -f "$install_dir/chispin.exe"
check "with its uninstaller" test -f "$install_dir/uninstall.exe"
check "the Start menu has its entry" test -f "$shortcut"
check "the uninstaller is registered for the current user" \
    registry_has "$uninstall_key" /v UninstallString
shown_in_installed_apps() {
    local value
    for value in DisplayName Publisher DisplayVersion DisplayIcon EstimatedSize; do
        registry_has "$uninstall_key" /v "$value" || return 1
    done
}
check "Installed apps is given its name, publisher, version, icon and size" shown_in_installed_apps
[ -f "$install_dir/chispin.exe" ] || stop "nothing to start"

# --- Starting from the Start menu -----------------------------------------------------------
import -window root "$work/desktop.png"
wine start /unix "$shortcut" >"$work/program.log" 2>&1
# The program's window: the largest of its visible windows (Wine adds small ones of its own).
window=""
find_window() {
    local id size best=0
    window=""
    for id in $(xdotool search --onlyvisible --class 'chispin.exe' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        size=$((WIDTH * HEIGHT))
        if [ "$size" -gt "$best" ]; then best=$size; window=$id; fi
    done
    [ -n "$window" ] && [ "$best" -gt 10000 ]
}
within 120 find_window || stop "the window appears"
pass "the window appears"
# It is placed above the taskbar once its first frame is drawn: wait until it stands still.
placed() {
    local before
    before=$(xdotool getwindowgeometry --shell "$window")
    sleep 1
    [ "$(xdotool getwindowgeometry --shell "$window")" = "$before" ]
}
sleep 2
within 30 placed || true
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "        at $X,$Y, $WIDTH × $HEIGHT"
# Wine gives a frameless top-level window to X as one the window manager does not manage
# (override-redirect): no window manager lists or lowers it, so it has no taskbar entry and
# stays above managed windows. A managed one must say both through its state.
state=$(xprop -id "$window" _NET_WM_STATE)
unmanaged=$(xwininfo -id "$window" | grep -c "Override Redirect State: yes" || true)
above() { [ "$unmanaged" = 1 ] || grep -q _NET_WM_STATE_ABOVE <<<"$state"; }
untasked() { [ "$unmanaged" = 1 ] || grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state"; }
check "it stays above other windows" above
check "it has no taskbar entry" untasked

# Pixels of the window's area that differ from the desktop seen before the start.
changed_pixels() { # SCREENSHOT GEOMETRY
    convert "$work/desktop.png" -crop "$2" +repage "$work/a.png"
    convert "$1" -crop "$2" +repage "$work/b.png"
    compare -metric AE -fuzz 8% "$work/a.png" "$work/b.png" null: 2>&1 || true
}
# The greeting bubble comes and goes; the mascot stays, in the lower part of the window.
sleep 8
import -window root "$work/mascot.png"
sprite="128x128+$((X + WIDTH / 2 - 64))+$((Y + HEIGHT - 136))"
corner="24x24+$X+$Y"
drawn=$(changed_pixels "$work/mascot.png" "$sprite")
clear=$(changed_pixels "$work/mascot.png" "$corner")
echo "        $drawn of the mascot's 16384 pixels drawn, $clear of the corner's 576"
check "the mascot is drawn" test "${drawn%%.*}" -gt 2000
check "around it the window is see-through" test "${clear%%.*}" -lt 30

# --- The menu, and a glass of water from the "Hoy" panel ------------------------------------
above="$WIDTH"x"$((HEIGHT - 140))+$X+$Y"
open_menu() {
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 40))
    sleep 0.5
    xdotool click 3
    sleep 1
}
before_menu=$(changed_pixels "$work/mascot.png" "$above")
# Under Wine the first right-click after the start can go unanswered (see the README): a person
# clicks again, and so does this check, up to three times, saying how many it took.
menu_shows() {
    open_menu
    import -window root "$work/menu.png"
    with_menu=$(changed_pixels "$work/menu.png" "$above")
    [ "${with_menu%%.*}" -gt $((${before_menu%%.*} + 5000)) ]
}
clicks=1
until menu_shows || [ "$clicks" -ge 3 ]; do clicks=$((clicks + 1)); done
echo "        above the mascot: $before_menu pixels drawn before, $with_menu after $clicks right-click(s)"
check "a right-click opens the menu" test "${with_menu%%.*}" -gt $((${before_menu%%.*} + 5000))

# The menu's entries in order: Foco, Notas, Hoy, Agenda, Ajustes, Ocultar, Salir. It opens with
# the keyboard on the first; entry 1 is never asked for.
menu_entry() {
    xdotool key --delay 150 $(printf 'Tab %.0s' $(seq $(($1 - 1)))) space
    sleep 1.5
}
menu_entry 3
xdotool key Tab space # "💧 Bebí un vaso", the panel's first control after "Volver"
check "\"💧 Bebí un vaso\" writes a glass to the database in %APPDATA%\\chispin" within 15 one_glass
import -window root "$work/today.png"
xdotool key Escape
sleep 1

# --- Settings: starting with Windows, and the voice's key -----------------------------------
check "the first start registered the program to start with Windows" within 10 run_value_set
# (reg prints the value in the console's code page: the "í" is not matched.)
run_command=$(wine reg query "$run_key" /v "$run_value" 2>/dev/null | tr -d '\r' | grep -aF "$run_value" || true)
echo "        Run value: $(sed 's/^ *//' <<<"$run_command")"
check "the Run value starts the installed program" env LC_ALL=C grep -qaE '"C:\\users\\.*\\AppData\\Local\\Programs\\Chisp.n\\chispin\.exe"' <<<"$run_command"
open_menu
menu_entry 5
xdotool key --delay 150 Tab Tab Tab # the size slider, "Siempre encima…", "Iniciar con Windows"
xdotool key space
check "unticking \"Iniciar con Windows\" removes the Run value" within 10 run_value_gone
xdotool key space
check "ticking it again writes the Run value" within 10 run_value_set
import -window root "$work/settings.png"
# From "Iniciar con Windows" to the key's field: 34 controls on, in a fresh installation.
xdotool key --delay 60 $(printf 'Tab %.0s' $(seq 34))
key=clave-de-prueba-7Qx2
xdotool type --delay 40 "$key"
xdotool key Tab space # "Guardar"
check "a key saved in \"Voz\" lands in the Windows credential store" within 15 credential_stored
# Wine keeps a credential's secret encrypted in its registry, which shows binary values in hex.
key_hex=$(printf '%s' "$key" | od -An -tx1 | tr -d ' \n' | tr a-f A-F)
stored=$(wine reg query 'HKCU\Software\Wine\Credential Manager' /s 2>/dev/null | tr -d '\r ,')
key_hidden() { ! grep -qiF "$key_hex" <<<"$stored"; }
check "the key is not stored in the clear" key_hidden
import -window root "$work/voice.png"
xdotool key Escape
sleep 1

# --- Ending ---------------------------------------------------------------------------------
open_menu
menu_entry 7
check "\"✖ Salir\" ends the program" within 20 not_running
# What follows starts the program afresh and tells its copies apart: one that did not end goes.
if running; then
    echo "        (ended by force for the checks that follow)"
    kill -9 $(program_pids) 2>/dev/null || true
    within 10 not_running || stop "the program that did not end is ended by force"
fi

# --- "Salir" while the pointer crosses the mascot -------------------------------------------
# A thread of the program follows the pointer and switches the window between taking clicks and
# letting them through; the program must end also when such a switch comes just as it ends. The
# pointer goes to and fro across the mascot's edge while "Salir" is pressed, round after round.
crossing() {
    local on=$((X + WIDTH / 2)) off=$((X + WIDTH / 2 + 110)) row=$((Y + HEIGHT - 40))
    while :; do xdotool mousemove "$on" "$row" mousemove "$off" "$row"; done
}
end_hung_copy() {
    local pid
    for pid in $(program_pids); do kill -KILL "$pid" 2>/dev/null || true; done
    within 10 not_running || true
}
rounds=8 menus=0 ended=0
for round in $(seq "$rounds"); do
    wine start /unix "$shortcut" >>"$work/program.log" 2>&1
    within 120 find_window || break
    sleep 2
    within 30 placed || true
    eval "$(xdotool getwindowgeometry --shell "$window")"
    sleep 8 # the greeting bubble comes and goes
    import -window root "$work/mascot.png"
    above="$WIDTH"x"$((HEIGHT - 140))+$X+$Y"
    before_menu=$(changed_pixels "$work/mascot.png" "$above")
    clicks=1
    until menu_shows || [ "$clicks" -ge 3 ]; do clicks=$((clicks + 1)); done
    if [ "${with_menu%%.*}" -le $((${before_menu%%.*} + 5000)) ]; then
        end_hung_copy # no menu, no "Salir": this round tells nothing
        continue
    fi
    menus=$((menus + 1))
    crossing &
    crosser=$!
    menu_entry 7
    if within 20 not_running; then
        ended=$((ended + 1))
    else
        import -window root "$work/not-ended-$round.png" # still shown, or gone from the screen
    fi
    kill "$crosser"
    wait "$crosser" 2>/dev/null || true
    end_hung_copy
done
echo "        the menu opened in $menus of $rounds rounds; the program ended in $ended of them"
check "\"✖ Salir\" ends the program while the pointer crosses the mascot" \
    test "$menus" -gt 0 -a "$ended" -eq "$menus"

# --- Updating while it runs ---------------------------------------------------------------
# The program is nearly always running when an update comes: it starts with Windows.
started_again() { [ -n "$(program_pid)" ]; }
start_program() {
    wine start /unix "$shortcut" >>"$work/program.log" 2>&1
    within 120 started_again
}
start_program || stop "the program starts again from the Start menu"
list="$install_dir/installed-files.txt"
listed() { iconv -f UTF-16 -t UTF-8 "$list" 2>/dev/null | tr -d '\r' | grep -qxF "$1"; }
check "the installation keeps the list of its files" listed 'plugins\platforms\qwindows.dll'
# A file that only an earlier version installed, named by that version's list.
mkdir -p "$install_dir/plugins/antiguo"
echo earlier >"$install_dir/plugins/antiguo/qantiguo.dll"
printf 'plugins\\antiguo\\qantiguo.dll\r\n' | iconv -f UTF-8 -t UTF-16LE >>"$list"
# Every installed file gets an old time: one the update does not replace keeps it.
age_files() { find "$install_dir" -type f -exec touch -d '2001-02-03 04:05' {} +; }
old_files() {
    find "$install_dir" -type f ! -newermt '2002-01-01' ! -path '*/plugins/antiguo/*' | sed "s|^$install_dir/||"
}
every_file_new() {
    local old
    old=$(old_files)
    [ -z "$old" ] || { echo "        not replaced: $(tr '\n' ' ' <<<"$old")"; return 1; }
}
ended() { ! kill -0 "$1" 2>/dev/null; }
restarted() { local now; now=$(program_pid); [ -n "$now" ] && [ "$now" != "$1" ]; }
# update HOW INSTALL-COMMAND...: an update over the running program, and what must hold after it.
update() {
    local how=$1 before status=0; shift
    before=$(program_pid)
    age_files
    "$@" || status=$?
    check "an update $how over the running program ends without error" test "$status" -eq 0
    check "it ended the running program" within 10 ended "$before"
    check "and started it again" within 60 restarted "$before"
    check "every installed file is the new one" every_file_new
}
update "(/S)" wine "$installer" /S
check "the list still names the earlier version's file" listed 'plugins\antiguo\qantiguo.dll'

# Through the installer's window: it installs at once, then its last page waits for "Terminar"
# (Return), which has nothing left to start.
installer_page() {
    page=$(xdotool search --onlyvisible --name '^Instalaci' 2>/dev/null | head -n 1)
    [ -n "$page" ]
}
interactive_install() {
    local pid before=$1
    wine "$installer" >"$work/installer.log" 2>&1 &
    pid=$!
    within 60 restarted "$before" || true
    press_finish() {
        installer_page && xdotool windowactivate --sync "$page" key Return 2>/dev/null
        sleep 1
        ! kill -0 "$pid" 2>/dev/null
    }
    within 60 press_finish || { kill "$pid" 2>/dev/null; return 1; }
    wait "$pid"
}
interactive_update() { interactive_install "$(program_pid)"; }
update "through its window" interactive_update
import -window root "$work/updated.png"

# --- Uninstalling while it runs -------------------------------------------------------------
# The uninstaller copies itself away and goes on from there: its end shows as the folder's.
before=$(program_pid)
wine "$install_dir/uninstall.exe" /S || true
install_gone() { [ ! -e "$install_dir" ]; }
check "the uninstaller ends the running program" within 30 ended "$before"
check "and removes the program's folder, a file only an earlier version installed too" within 60 install_gone
[ ! -e "$install_dir" ] || echo "        left: $(find "$install_dir" | sed "s|^$install_dir/||" | tr '\n' ' ')"
check "and its Start-menu entry" test ! -e "$shortcut"
check "and its start with Windows" run_value_gone
unregistered() { ! registry_has "$uninstall_key"; }
check "and its registration" unregistered
check "the database stays, with its glass" one_glass
check "the stored key stays" credential_stored

# --- A folder of one's own ------------------------------------------------------------------
# (/D= takes the rest of the command line as it stands, without quotes; Wine would quote a
# space.)
install_dir="$WINEPREFIX/drive_c/Programas/Chispín"
check "the installer installs into the folder given with /D=" wine "$installer" /S '/D=C:\Programas\Chispín'
check "the program is there" test -f "$install_dir/chispin.exe"
location=$(wine reg query "$uninstall_key" /v InstallLocation 2>/dev/null | tr -d '\r' || true)
check "the registration names that folder" env LC_ALL=C grep -qaE 'C:\\Programas\\Chisp.n' <<<"$location"
start_program || stop "the program starts from there"
update "(/S, no folder given)" wine "$installer" /S
check "the update stays in that folder" test ! -e "$local_data/Programs/Chispín"
wine "$install_dir/uninstall.exe" /S || true
check "the uninstaller ends it and removes that folder" within 60 install_gone
check "and its registration" unregistered

summary
