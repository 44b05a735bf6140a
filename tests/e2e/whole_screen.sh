#!/usr/bin/env bash
# whole_screen.sh -- the program on the whole of a 1920 x 1080 virtual screen. Full screen:
# read back, black beside the centred 1080 x 1080 square and every 2 x 2 block inside it one
# colour; a click on the screen reaches the help hot spot through the scaling; Esc ends it; a
# change of the screen's size places the picture again by the rule. Then drawing into a
# window the test made (--window-id): the picture by the rule with black around it, SIGTERM
# ends it, destroying the window ends it within a second without a flood of errors, and an id
# that names no window exits 2 with one line.
# Usage: whole_screen.sh OSTRAND XWD_PROBE X_TEST_WINDOW [--without-shared-memory]
# (--without-shared-memory: the display offers no shared-memory images, as a remote one does
# not). Exit 77 where no virtual display can run.
set -uo pipefail

# shellcheck source=display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/display_harness.sh" "$1" "$2"
test_window_program=$3
xvfb_arguments=()
[ "${4:-}" = --without-shared-memory ] && xvfb_arguments=(-extension MIT-SHM)

require_tools Xvfb xdotool xwd xwininfo
virtual_screen=1920x1080
start_virtual_display "${xvfb_arguments[@]}"

# ---- Full screen: 1080 high gives a 540 x 540 picture at x2, 420 pixels from the left.
start_program --fullscreen
window=$(timeout 30 xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
square=(420 0 1500 1080)
poll 60 "the picture shows in the centred square" shot_is_lit first "${square[@]}"
poll 60 "the picture moves" shot_differs_from moved first "${square[@]}"
"$probe" black "$work/moved.xwd" 0 0 420 1080 >/dev/null &&
    "$probe" black "$work/moved.xwd" 1500 0 1920 1080 >/dev/null ||
    fail "the screen is not black beside the picture's square"
"$probe" blocks "$work/moved.xwd" "${square[@]}" 2 >/dev/null ||
    fail "the square is not made of 2 x 2 blocks of one colour ($("$probe" blocks \
        "$work/moved.xwd" "${square[@]}" 2))"

# The hot spot at picture pixel (60, 30) is screen pixel (540, 60); the help panel (picture
# 29..511 across, 56..511 down) then covers screen 478..1442 across and 112..1022 down.
xdo mousemove 540 60 click 1
poll 60 "the help panel is up (all black)" shot_is_black help 478 112 1442 1022
xdo key Escape
ends_with Esc 0

# The screen changes under it (a window manager then sizes a full-screen window to the new
# screen; Xvfb keeps its size, so the test sizes the window as the manager would): 1280 x 1024
# gives the rule's 512 square at x2, 128 pixels in, where the program's 540 picture is cut at
# its right and bottom; nothing is left of the 1920 x 1080 placement.
start_program --fullscreen
poll 60 "the picture shows on the whole screen" shot_is_lit before_change "${square[@]}"
xdo windowsize "$window" 1280 1024
poll 60 "the rule's square on the changed screen" placed_at changed 1280 1024 128 0 1024
stop_program_with_sigterm

# ---- Another program's window, 640 x 480: a 480 x 480 picture at x1, 80 pixels in.
start_test_window() {
    timeout 600 "$test_window_program" 640 480 >"$work/test_window.id" 2>>"$work/ostrand.err" &
    test_window_pid=$!
    poll 30 "the test's window is up" grep -q '^0x' "$work/test_window.id"
    window=$(head -n 1 "$work/test_window.id")
}
# The window's own grey stays until the program puts the area: black beside the picture.
shot_is_in_window() {
    shot "$1" && "$probe" black "$work/$1.xwd" 0 0 80 480 && "$probe" black "$work/$1.xwd" 560 0 640 480
}
start_in_window() {
    "$ostrand" --window-id "$window" >"$work/ostrand.out" 2>"$work/ostrand.err" &
    app_pid=$!
    poll 60 "the program draws in the window" shot_is_in_window in_window
}

start_test_window
start_in_window
"$probe" black "$work/in_window.xwd" 80 0 560 480 >/dev/null &&
    fail "the window shows no picture in its square"
poll 60 "the picture moves" shot_differs_from in_window_moved in_window 80 0 560 480
stop_program_with_sigterm

# The window destroyed under the program (its maker ends): the program ends by itself. A
# fresh window, so that the black beside the square proves this run has taken it: the last
# run's picture would otherwise pass for it, and the window could go before the program
# found it (a window that does not exist at start is a bad argument, exit 2).
kill -TERM "$test_window_pid"
wait "$test_window_pid" 2>/dev/null
start_test_window
start_in_window
kill -TERM "$test_window_pid"
wait "$test_window_pid" 2>/dev/null
destroyed_at=$(date +%s%N)
while alive "$app_pid"; do
    [ $(($(date +%s%N) - destroyed_at)) -ge 1000000000 ] &&
        fail "the program outlived its window by a second"
    sleep 0.02
done
wait "$app_pid"
status=$?
app_pid=''
[ $status -eq 0 ] || fail "after its window went the exit code is $status, not 0"
[ ! -s "$work/ostrand.err" ] || fail "errors after the window went: $(head -n 3 "$work/ostrand.err")"

# The id of that window now names nothing.
timeout 60 "$ostrand" --window-id "$window" >/dev/null 2>"$work/no_window.err"
status=$?
[ $status -eq 2 ] || fail "for a window that does not exist the exit code is $status, not 2"
[ "$(wc -l <"$work/no_window.err")" -eq 1 ] && grep -q -- "--window-id '$window'" \
    "$work/no_window.err" || fail "not one line naming the window: $(cat "$work/no_window.err")"

echo "whole-screen test passed"
