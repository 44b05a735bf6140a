#!/usr/bin/env bash
# paced_runs.sh -- the pace is kept by the real program, counted through its frame log
# (Q_FRAME_LOG: a line per frame, its number and the microseconds since the first): N frames
# at --fps F take at least (N - 1) / F seconds in its own SDL window and in the X window modes
# (--window-id, and --root at the screensaver's pace of 60 unless told). A lower bound only:
# nothing here judges how fast the program is, but an ignored pace makes the frames come far
# sooner.
# Usage: paced_runs.sh OSTRAND XWD_PROBE X_TEST_WINDOW. Exit 77 where no virtual display can run.
set -uo pipefail

# shellcheck source=display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/display_harness.sh" "$1" "$2"
test_window_program=$3

require_tools Xvfb xdotool xwd
start_virtual_display

# paced WHAT FPS FRAMES FLAG...: runs the program with FLAGS until its log holds FRAMES frames,
# then checks that the last came at least (FRAMES - 1) / FPS seconds after the first.
paced() {
    local what=$1 fps=$2 frames=$3
    shift 3
    local log=$work/frames.log
    rm -f "$log"
    Q_FRAME_LOG=$log "$ostrand" "$@" >"$work/ostrand.out" 2>"$work/ostrand.err" &
    app_pid=$!
    poll 120 "$what has made $frames frames" \
        sh -c "[ \"\$(wc -l <'$log' 2>/dev/null || echo 0)\" -ge $frames ]"
    stop_program_with_sigterm
    local first last
    first=$(sed -n '1s/^0 \([0-9]*\)$/\1/p' "$log")
    last=$(sed -n "${frames}s/^$((frames - 1)) \\([0-9]*\\)\$/\\1/p" "$log")
    [ -n "$first" ] && [ -n "$last" ] || fail "$what: the frame log is not numbered 0, 1, ...: $(head -n 3 "$log")"
    local least=$(((frames - 1) * 1000000 / fps))
    [ $((last - first)) -ge $least ] ||
        fail "$what: $frames frames at --fps $fps took $((last - first)) us, under $least"
    echo "$what: $frames frames at $fps a second took $((last - first)) us (at least $least)"
}

paced "the window" 4 9 --fps 4
timeout 600 "$test_window_program" 640 480 >"$work/test_window.id" 2>>"$work/ostrand.err" &
test_window_pid=$!
cleanup_commands+=('kill "$test_window_pid" 2>/dev/null')
poll 30 "the test's window is up" grep -q '^0x' "$work/test_window.id"
paced "another program's window" 4 9 --window-id "$(head -n 1 "$work/test_window.id")" --fps 4
paced "the root window" 60 61 --root

echo "paced runs test passed"
