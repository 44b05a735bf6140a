#!/usr/bin/env bash
# end_to_end_window.sh -- drives the real program in a virtual X display as a person would:
# finds its window, watches the fractal move, opens and closes the help panel with clicks,
# makes the window larger and stops the program with SIGTERM.
# Usage: end_to_end_window.sh OSTRAND XWD_PROBE. Exit 77 where no virtual display can run.
set -uo pipefail

# shellcheck source=display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/display_harness.sh" "$@"

require_tools Xvfb xdotool xwd xwininfo

# Without a display the program says so on one line and exits 1.
SDL_VIDEODRIVER=x11 DISPLAY=':65535' WAYLAND_DISPLAY='' timeout 60 "$ostrand" >/dev/null 2>"$work/no_display.err"
status=$?
[ $status -eq 1 ] || fail "without a display the exit code is $status, not 1"
[ "$(wc -l <"$work/no_display.err")" -eq 1 ] && grep -q 'no display' "$work/no_display.err" ||
    fail "without a display stderr is not one line saying so: $(cat "$work/no_display.err")"

start_virtual_display
start_program

# No window manager: the frame reports 0, so the client area itself is 900 x 900 at (100, 100).
geometry=$(timeout 30 xwininfo -id "$window") || fail "xwininfo did not answer within 30s"
for expected in 'Absolute upper-left X:  100' 'Absolute upper-left Y:  100' 'Width: 900' \
    'Height: 900'; do
    grep -q "$expected" <<<"$geometry" || fail "window geometry lacks '$expected': $geometry"
done
width=900
height=900

# The help panel covers 5% to 95% across and 10% to 95% down; a pixel inside its edges.
panel=($((width * 5 / 100 + 2)) $((height * 10 / 100 + 2)) $((width * 95 / 100 - 2)) \
    $((height * 95 / 100 - 2)))

poll 60 "the fractal shows inside the panel's area" shot_is_lit first "${panel[@]}"
poll 60 "the fractal moves" shot_differs_from second first 0 0 $width $height

# Either button opens the panel through the info hot spot; the left one closes it.
xdo mousemove --window "$window" 100 50 click 3
poll 60 "the help panel is up (all black)" shot_is_black help "${panel[@]}"
xdo mousemove --window "$window" 140 $((height * 95 / 100 - 60)) click 1
poll 120 "the help panel has closed (the fractal shows again)" shot_is_lit closed "${panel[@]}"

# Twice the size: were the picture scaled or centred, the fractal would reach past 900. Right
# after the resize the screen still holds the last small frame at the top-left, so judge only
# a frame made after one whose making began once the window had grown.
xdo windowsize "$window" $((2 * width)) $((2 * height))
poll 60 "the window has grown" client_size_is $((2 * width)) $((2 * height)) grown
poll 60 "a frame follows the resize" shot_differs_from later grown 0 0 $width $height
poll 60 "a second frame follows the resize" shot_differs_from large later 0 0 $width $height
"$probe" black "$work/large.xwd" $width 0 $((2 * width)) $((2 * height)) >/dev/null &&
    "$probe" black "$work/large.xwd" 0 $height $width $((2 * height)) >/dev/null ||
    fail "the grown window is not black beyond the picture"
"$probe" black "$work/large.xwd" 0 0 $width $height >/dev/null &&
    fail "the grown window does not show the picture at its top-left"

stop_program_with_sigterm
echo "end-to-end window test passed"
