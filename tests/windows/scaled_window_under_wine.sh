#!/usr/bin/env bash
# scaled_window_under_wine.sh -- ostrand.exe on a monitor scaled to 200%, under Wine in a
# 3840 x 2160 virtual X display (Wine hands the program HKCU\Control Panel\Desktop\LogPixels,
# 192, as its monitor's DPI). The window is the description's at 100% drawn twice as large:
# a client area of 1784 x 1732 (twice 892 x 866) in the frame of that DPI, its frame at
# (200, 200); every picture pixel is a 2 x 2 block of one colour, never blurred; a click at a
# screen pixel reaches the picture pixel under it (the info hot spot opens the help panel,
# CANCEL closes it); Alt+F4 ends it with exit 0. The setting is taken away again at the end.
# Usage: scaled_window_under_wine.sh OSTRAND_EXE XWD_PROBE [SHOT_DIR]. Wine's prefix and
# WINEDEBUG come from the caller. Exit 77 where no virtual display can run.
set -uo pipefail

# shellcheck source=wine_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine_harness.sh" "$1" "$2" "${3:-}"

# Wine reads the setting as its session starts: the session ends first, and again at the end.
desktop_key='HKCU\Control Panel\Desktop'
timeout 30 wineserver -k 2>/dev/null
timeout 60 wine reg add "$desktop_key" /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1 ||
    fail "LogPixels could not be set"
cleanup_commands+=("timeout 60 wine reg delete '$desktop_key' /v LogPixels /f >/dev/null 2>&1"
    'timeout 30 wineserver -k 2>/dev/null')
timeout 60 wineserver -w 2>/dev/null

start_virtual_display -screen 0 3840x2160x24
start_program

# Without a window manager Wine's X window is the client area itself, inside the frame.
scale=2
picture_width=892 picture_height=866
window_geometry
[ "$width" -eq $((scale * picture_width)) ] && [ "$height" -eq $((scale * picture_height)) ] ||
    fail "the client area is ${width} x ${height}, not twice ${picture_width} x ${picture_height}"
[ $((x - 200)) -gt 0 ] && [ $((y - 200)) -gt $((x - 200)) ] ||
    fail "the client area at ($x, $y) is not inside a frame at (200, 200)"

# The help panel covers 5% to 95% of the picture across and 10% to 95% down.
panel=($((scale * (picture_width * 5 / 100 + 2))) $((scale * (picture_height * 10 / 100 + 2)))
    $((scale * (picture_width * 95 / 100 - 2))) $((scale * (picture_height * 95 / 100 - 2))))
poll 60 "the fractal shows inside the panel's area" shot_is_lit first "${panel[@]}"
poll 60 "the fractal moves" shot_differs_from second first 0 0 "$width" "$height"
"$probe" blocks "$work/second.xwd" 0 0 "$width" "$height" "$scale" ||
    fail "the picture's pixels are not ${scale} x ${scale} blocks"
keep_png scaled-window second

# Picture pixel (100, 50), in the info hot spot, is the block at (200, 100); CANCEL is at the
# panel's bottom left.
xdo mousemove --window "$window" $((scale * 100 + 1)) $((scale * 50 + 1)) click 1
poll 60 "the help panel is up (all black)" shot_is_black help "${panel[@]}"
xdo mousemove --window "$window" $((scale * 140)) $((scale * (picture_height * 95 / 100 - 60))) click 1
poll 120 "the help panel has closed (the fractal shows again)" shot_is_lit closed "${panel[@]}"

focus_window "$window"
xdo key alt+F4
ends_with Alt+F4 0
[ -s "$work/ostrand.err" ] && fail "the program wrote to stderr: $(head -n 3 "$work/ostrand.err")"
echo "the window at 200% under Wine test passed"
