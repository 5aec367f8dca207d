# Sourced by the benchmark scripts. Clicks the companion's tray icon (the small window of ours
# embedded in the panel at the top), which hides a shown companion and shows a hidden one.
click_tray_icon() {
    local icon
    icon=$(xwininfo -root -tree | awk '/\("chispin" "chispin"\)/ && $5 ~ /^[0-9]+x[0-9]+/ {split($5, s, /[x+]/); split($6, p, "+"); if (s[1] < 64 && p[3] < 64) print p[2] + s[1] / 2, p[3] + s[2] / 2}' | tail -1)
    [ -n "$icon" ] || { echo "no tray icon found" >&2; return 1; }
    xdotool mousemove ${icon% *} ${icon#* } click 1
}
