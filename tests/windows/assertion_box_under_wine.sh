#!/usr/bin/env bash
# assertion_box_under_wine.sh -- a failed assertion in a Windows program (assertion_box.exe),
# under Wine in a virtual X display, with its window up and during start-up inside the
# window's creation: each time the report is one line on stderr, a message box captioned
# "Assertion Failure" holds the process until it is dismissed, and then the process aborts
# (exit code 3, the C library's abort on Windows).
# Usage: assertion_box_under_wine.sh ASSERTION_BOX_EXE XWD_PROBE [SHOT_DIR]. Exit 77 where no
# virtual display can run.
set -uo pipefail

exe=$1
shot_dir=${3:-}
# shellcheck source=../e2e/display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/display_harness.sh" "$exe" "$2"

require_tools Xvfb xdotool xwd wine

ostrand=$work/assertion_box.exe.sh
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$exe" >"$ostrand"
chmod +x "$ostrand"
# Whatever the program leaves in Wine's session ends with the test.
cleanup_commands+=('timeout 30 wineserver -k 2>/dev/null')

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
    if [ -n "$shot_dir" ] && command -v xwdtopnm >/dev/null && command -v pnmtopng >/dev/null; then
        mkdir -p "$shot_dir"
        timeout 30 xwd -silent -id "$box" | xwdtopnm 2>/dev/null |
            pnmtopng >"$shot_dir/assertion-$1.png" 2>/dev/null
    fi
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
