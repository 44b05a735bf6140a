#!/usr/bin/env bash
# other_windows.sh -- the program drawing into windows of other programs' kinds: a 32-bit
# window with an alpha channel (as a compositing desktop gives a preview pane) gets opaque
# pixels, the picture and the black around it alike; a window resized under the program has
# the picture placed again by the rule at once, centred with black around it and nothing left
# of where it was; and a window whose pixels are not 24 or 32-bit true colour (a screen 8, 16 or 30 bits
# deep) ends the program with exit 2 and one line saying why, never an X error.
# Usage: other_windows.sh OSTRAND XWD_PROBE X_TEST_WINDOW [--without-shared-memory]
# (--without-shared-memory: the display offers no shared-memory images, as a remote one does
# not). Exit 77 where no virtual display can run.
set -uo pipefail

# shellcheck source=display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/display_harness.sh" "$1" "$2"
test_window_program=$3
xvfb_arguments=()
[ "${4:-}" = --without-shared-memory ] && xvfb_arguments=(-extension MIT-SHM)

require_tools Xvfb xdotool xwd
virtual_screen=1920x1080
start_virtual_display "${xvfb_arguments[@]}"

# ---- A 32-bit window of 640 x 480: the rule's 480 x 480 picture at x1, 80 pixels in.
timeout 600 "$test_window_program" 640 480 32 >"$work/test_window.id" 2>>"$work/ostrand.err" &
test_window_pid=$!
cleanup_commands+=('kill "$test_window_pid" 2>/dev/null')
poll 30 "the test's 32-bit window is up" grep -q '^0x' "$work/test_window.id"
window=$(head -n 1 "$work/test_window.id")
"$ostrand" --window-id "$window" >"$work/ostrand.out" 2>"$work/ostrand.err" &
app_pid=$!

poll 60 "the picture shows, opaque, black around it" placed_at first 640 480 80 0 480
poll 60 "the picture moves" shot_differs_from moved first 80 0 560 480

# ---- Resized under the program, larger and smaller: the rule places the square again,
# centred; the program's client area is then the new square, where it keeps drawing its
# 480 x 480 picture at the top-left, black beyond it or cut at its right and bottom, as in
# a resized window of its own.
xdo windowsize "$window" 800 600
poll 60 "the rule's 600 square, centred, in the wider window" placed_at wider 800 600 100 0 480
xdo windowsize "$window" 1920 1080
poll 60 "the rule's 540 square at x2 in a window of the screen's size" \
    placed_at twice 1920 1080 420 0 960
"$probe" blocks "$work/twice.xwd" 420 0 1380 960 2 >/dev/null ||
    fail "the picture at x2 is not made of 2 x 2 blocks"
xdo windowsize "$window" 400 300
poll 60 "the rule's 300 square in a smaller window" placed_at smaller 400 300 50 0 300
poll 60 "the smaller picture moves" shot_differs_from smaller_moved smaller 50 0 350 300
stop_program_with_sigterm

# ---- Windows the picture cannot go into as it is: the root window of a screen 8 bits deep
# (PseudoColor), 16 and 30 bits deep (TrueColor, other components).
for depth in 8 16 30; do
    virtual_display_stop
    virtual_display_start "$work/xvfb.log" -screen 0 "320x240x$depth" ||
        skip "$virtual_display_error"
    timeout 60 "$ostrand" --root >"$work/refused.out" 2>"$work/refused.err"
    status=$?
    [ $status -eq 2 ] || fail "in the root window of a $depth-bit screen the exit code is $status"
    [ "$(wc -l <"$work/refused.err")" -eq 1 ] &&
        grep -qE "bad --root '0x[0-9a-f]+': .*needs 24 or 32-bit TrueColor" "$work/refused.err" ||
        fail "not one line saying why for a $depth-bit screen: $(cat "$work/refused.err")"
    echo "refused on a $depth-bit screen: $(cat "$work/refused.err")"
done

echo "other programs' windows test passed"
