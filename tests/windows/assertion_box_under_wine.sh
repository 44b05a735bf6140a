#!/usr/bin/env bash
# assertion_box_under_wine.sh -- a failed assertion in a Windows program (assertion_box.exe),
# under Wine in a virtual X display, with its window up and during start-up inside the
# window's creation: each time the report is one line on stderr, a message box captioned
# "Assertion Failure" holds the process until it is dismissed, and then the process aborts
# (exit code 3, the C library's abort on Windows).
# Usage: assertion_box_under_wine.sh ASSERTION_BOX_EXE XWD_PROBE [SHOT_DIR]. Exit 77 where no
# virtual display can run.
set -uo pipefail

# shellcheck source=wine_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine_harness.sh" "$1" "$2" "${3:-}"

start_virtual_display

# box_holds_then_aborts WHEN: the box is up while the process waits, stderr holds the
# assertion's line, and dismissing the box aborts the process.
box_holds_then_aborts() {
    poll 60 "the message box is up ($1)" \
        sh -c "timeout 30 xdotool search --name '^Assertion Failure\$' | head -n 1 | grep ."
    local box
    box=$(head -n 1 "$work/last_probe")
    alive "$app_pid" || fail "the process ended before the box was dismissed ($1)"
    grep -qx 'Assertion (index <= 255) failed in "Q_graphics_library" on line [0-9]*.\?' \
        "$work/ostrand.err" || fail "stderr does not hold the assertion's line ($1): $(cat "$work/ostrand.err")"
    window=$box shot "assertion-$1" && keep_png "assertion-$1"
    # The box's OK button answers Return; then the process aborts.
    focus_window "$box"
    xdo key Return
    ends_with "dismissing the box ($1)" 3  # abort
}

start_program  # its own window first, titled as the program's
box_holds_then_aborts window-up

# During start-up the window is not shown yet: the box comes first.
"$ostrand" start-up >"$work/ostrand.out" 2>"$work/ostrand.err" &
app_pid=$!
box_holds_then_aborts start-up
echo "assertion message box test passed"
