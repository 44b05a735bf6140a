#!/usr/bin/env bash
# window_closes.sh -- the real program in a virtual X display ends with exit code 0 whichever
# way it is told to: the window manager's close (a WM_DELETE_WINDOW message, as its close
# button sends) and Ctrl-C (SIGINT). Each way runs the program afresh, once it draws.
# Usage: window_closes.sh OSTRAND XWD_PROBE WM_CLOSE. Exit 77 where no virtual display can run.
set -uo pipefail

wm_close=$3
# shellcheck source=display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/display_harness.sh" "$1" "$2"

require_tools Xvfb xdotool xwd

start_virtual_display

close_with_wm_delete_window() {
    timeout 30 "$wm_close" "$window" >"$work/wm_close.out" 2>&1 ||
        fail "the close message could not be sent: $(cat "$work/wm_close.out")"
}
close_with_sigint() { kill -INT "$app_pid"; }

for way in wm_delete_window sigint; do
    start_program
    poll 60 "the fractal shows ($way)" shot_is_lit "$way" 0 0 900 900
    "close_with_$way"
    ends_with "$way" 0
    [ -s "$work/ostrand.err" ] && fail "after $way the program wrote to stderr: $(head -n 3 "$work/ostrand.err")"
done
echo "window close test passed"
