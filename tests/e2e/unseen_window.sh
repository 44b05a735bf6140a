#!/usr/bin/env bash
# unseen_window.sh -- nobody sees a window, so the program makes no frames: in a virtual X
# display its window is unmapped (as a window manager minimizes it), and so is another
# program's window that it draws into (the screensaver's); meanwhile the frame log
# (Q_FRAME_LOG) stays as it is, but for the frame under way when the window went; mapped
# again, the next frame follows. Under --fps the pace starts again there: no burst of frames
# to catch up on the time spent unseen.
# Usage: unseen_window.sh OSTRAND XWD_PROBE X_TEST_WINDOW. Exit 77 where no virtual display
# can run.
set -uo pipefail

# shellcheck source=display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/display_harness.sh" "$1" "$2"
test_window_program=$3

require_tools Xvfb xdotool xwd
start_virtual_display

log=$work/frames.log
frames_made() { if [ -f "$log" ]; then wc -l <"$log"; else echo 0; fi; }
# made_more_than N: the log holds more than N frames (a poll asks it again each time).
made_more_than() { [ "$(frames_made)" -gt "$1" ]; }
# time_of FRAME: the microseconds the log gives frame FRAME.
time_of() { sed -n "$(($1 + 1))s/^$1 \([0-9]*\)\$/\1/p" "$log"; }
# run_logged [FLAG]...: runs the program with its frames logged until some are.
run_logged() {
    rm -f "$log"
    Q_FRAME_LOG=$log "$ostrand" "$@" >"$work/ostrand.out" 2>"$work/ostrand.err" &
    app_pid=$!
    poll 60 "frames are logged" made_more_than 2
}
rests() {
    local before
    before=$(frames_made)
    sleep 1
    [ "$(frames_made)" -eq "$before" ]
}

# unseen_then_seen WHAT WINDOW: unmaps WINDOW, waits until the program rests, checks that it
# made at most the frame under way meanwhile and none for two seconds more, maps the window
# again and waits for the next frame, which is the one that follows.
unseen_then_seen() {
    local what=$1 id=$2 at_unmap rested
    xdo windowunmap --sync "$id"
    at_unmap=$(frames_made)
    poll 60 "$what rests while unmapped" rests
    rested=$(frames_made)
    [ $((rested - at_unmap)) -le 1 ] ||
        fail "$what made $((rested - at_unmap)) frames after its window was unmapped"
    sleep 2
    [ "$(frames_made)" -eq "$rested" ] ||
        fail "$what made $(($(frames_made) - rested)) frames while its window was unmapped"
    xdo windowmap --sync "$id"
    poll 60 "$what goes on once mapped again" made_more_than "$rested"
    [ -n "$(time_of "$rested")" ] || fail "$what: the frame after the rest is not frame $rested"
    echo "$what: no frames while unmapped (frame $rested came once it was mapped again)"
}

# ---- The program's own window.
run_logged
window=$(timeout 30 xdotool search --name "^$title\$" | head -n 1)
[ -n "$window" ] || fail "the window is not found by its title"
unseen_then_seen "the window" "$window"
stop_program_with_sigterm

# ---- At --fps 20, unmapped for half a second: had the pace not started again, the frames
# owed for that time (about ten) would come at once when it shows again; they come 1/20 s
# apart from the first frame after the rest.
run_logged --fps 20
window=$(timeout 30 xdotool search --name "^$title\$" | head -n 1)
xdo windowunmap --sync "$window"
at_unmap=$(frames_made)
sleep 0.5
rested=$(frames_made)
[ $((rested - at_unmap)) -le 1 ] ||
    fail "at --fps 20, $((rested - at_unmap)) frames were made while the window was unmapped"
xdo windowmap --sync "$window"
poll 60 "five frames follow the rest" made_more_than $((rested + 4))
first=$(time_of "$rested")
fifth=$(time_of $((rested + 4)))
[ -n "$first" ] && [ -n "$fifth" ] || fail "the frame log is not numbered on after the rest"
[ $((fifth - first)) -ge 150000 ] ||
    fail "after the rest five frames came within $((fifth - first)) us: a burst, not 1/20 s apart"
echo "at --fps 20: after the rest, five frames took $((fifth - first)) us (at least 150000)"
stop_program_with_sigterm

# ---- Another program's window that the program draws into, as the screensaver's daemon
# and its settings dialog hand it one.
timeout 600 "$test_window_program" 640 480 >"$work/test_window.id" 2>>"$work/ostrand.err" &
test_window_pid=$!
cleanup_commands+=('kill "$test_window_pid" 2>/dev/null')
poll 30 "the test's window is up" grep -q '^0x' "$work/test_window.id"
window=$(head -n 1 "$work/test_window.id")
run_logged --window-id "$window"
unseen_then_seen "drawing into another program's window" "$window"
stop_program_with_sigterm

echo "unseen window test passed"
