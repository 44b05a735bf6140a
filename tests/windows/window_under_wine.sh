#!/usr/bin/env bash
# window_under_wine.sh -- drives the Windows program, ostrand.exe, under Wine in a virtual X
# display as a person would: finds its window by its title, reads its client area from the
# window, watches the fractal move, opens and closes the help panel with clicks, minimizes it
# (no frame is made until it is restored, and then the next one: the frame log counts them),
# grows the window, and closes it from the keyboard (Alt+F4, which Windows' default handling
# turns into WM_CLOSE), expecting exit code 0.
# Usage: window_under_wine.sh OSTRAND_EXE XWD_PROBE WINDOW_COMMAND_EXE [SHOT_DIR]. Wine's prefix
# and WINEDEBUG come from the caller. Screenshots are also kept as PNG files in SHOT_DIR.
# Exit 77 where no virtual display can run.
set -uo pipefail

window_command=$(realpath "$3")
# shellcheck source=wine_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine_harness.sh" "$1" "$2" "${4:-}"

# Without a display the program says so on one line and exits 1 (timeout's 124: it hung).
DISPLAY=':65535' timeout 120 "$ostrand" >/dev/null 2>"$work/no_display.err"
status=$?
[ $status -eq 1 ] || fail "without a display the exit code is $status, not 1"
[ "$(wc -l <"$work/no_display.err")" -eq 1 ] && grep -q 'could not be created' "$work/no_display.err" ||
    fail "without a display stderr is not one line saying so: $(cat "$work/no_display.err")"
# Wine's session keeps the display its first program found: end that one before the next.
timeout 30 wineserver -k 2>/dev/null

start_virtual_display
# Each frame made adds a line to the frame log.
Q_FRAME_LOG=$(windows_path "$work/frames.log") || fail "winepath failed"
export Q_FRAME_LOG
start_program

# Without a window manager Wine's X window is the client area itself, placed inside the
# 900 x 900 frame at (100, 100): the borders left, right and below are as wide as each other
# and the caption and top border make up the rest of the height.
window_geometry
border=$((x - 100))
[ "$border" -gt 0 ] && [ $((y - 100)) -gt "$border" ] ||
    fail "the client area at ($x, $y) is not inside a frame at (100, 100)"
[ $((width + 2 * border)) -eq 900 ] && [ $((height + (y - 100) + border)) -eq 900 ] ||
    fail "a ${width} x ${height} client area at ($x, $y) is not inside a 900 x 900 frame"

# The help panel covers 5% to 95% across and 10% to 95% down; a pixel inside its edges.
panel=($((width * 5 / 100 + 2)) $((height * 10 / 100 + 2)) $((width * 95 / 100 - 2)) \
    $((height * 95 / 100 - 2)))

poll 60 "the fractal shows inside the panel's area" shot_is_lit first "${panel[@]}"
poll 60 "the fractal moves" shot_differs_from second first 0 0 "$width" "$height"
keep_png second

# Either button opens the panel through the info hot spot; the left one closes it (CANCEL).
xdo mousemove --window "$window" 100 50 click 3
poll 60 "the help panel is up (all black)" shot_is_black help "${panel[@]}"
keep_png help
xdo mousemove --window "$window" 140 $((height * 95 / 100 - 60)) click 1
poll 120 "the help panel has closed (the fractal shows again)" shot_is_lit closed "${panel[@]}"
keep_png closed

# Minimized, as its title bar's button does it: no frame is made for as long as it stays so (2
# s here; a frame under way as it went may still come). Restored, the frames go on, numbered
# on from the last: none was skipped or made unseen.
frames_at_least() { [ "$(frames_logged)" -ge "$1" ]; }
timeout 60 wine "$window_command" "$title" minimize || fail "the window was not minimized"
sleep 1
before=$(frames_logged)
sleep 2
[ "$(frames_logged)" -eq "$before" ] ||
    fail "$(($(frames_logged) - before)) frames were made in 2 s while the window was minimized"
timeout 60 wine "$window_command" "$title" restore || fail "the window was not restored"
poll 60 "frames are made again once restored" frames_at_least $((before + 10))
awk '$1 != NR - 1 { print "frame log line " NR ": " $0; exit 1 }' "$work/frames.log" ||
    fail "the frames after the rest are not numbered on"
echo "minimized: no frame in 2 s after frame $((before - 1)); restored, frames go on from $before"

# Twice the size: the picture stays 1:1 at the top-left, the class's black background beyond.
xdo windowsize "$window" $((2 * width)) $((2 * height))
poll 60 "the window has grown" client_size_is $((2 * width)) $((2 * height)) grown
poll 60 "a frame follows the resize" shot_differs_from later grown 0 0 "$width" "$height"
poll 60 "a second frame follows the resize" shot_differs_from large later 0 0 "$width" "$height"
keep_png large
"$probe" black "$work/large.xwd" "$width" 0 $((2 * width)) $((2 * height)) >/dev/null &&
    "$probe" black "$work/large.xwd" 0 "$height" "$width" $((2 * height)) >/dev/null ||
    fail "the grown window is not black beyond the picture"
"$probe" black "$work/large.xwd" 0 0 "$width" "$height" >/dev/null &&
    fail "the grown window does not show the picture at its top-left"

# Alt+F4 on the focused window: WM_SYSKEYDOWN, Windows' own SC_CLOSE, WM_CLOSE, DestroyWindow,
# WM_DESTROY and the quit message.
focus_window "$window"
xdo key alt+F4
ends_with Alt+F4 0
[ -s "$work/ostrand.err" ] && fail "the program wrote to stderr: $(head -n 3 "$work/ostrand.err")"
echo "window under Wine test passed"
