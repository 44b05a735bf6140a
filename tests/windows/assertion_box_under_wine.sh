#!/usr/bin/env bash
# assertion_box_under_wine.sh -- a failed assertion in a Windows program with its window up
# (assertion_box.exe), under Wine in a virtual X display: the report is one line on stderr, a
# message box captioned "Assertion Failure" holds the process until it is dismissed, and then
# the process aborts (exit code 3, the C library's abort on Windows).
# Usage: assertion_box_under_wine.sh ASSERTION_BOX_EXE XWD_PROBE [SHOT_DIR]. Exit 77 where no
# virtual display can run.
set -uo pipefail

exe=$1
shot_dir=${3:-}
# shellcheck source=../e2e/display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/display_harness.sh" "$exe" "$2"

require_tools Xvfb xdotool xwd wine

ostrand=$work/assertion_box.exe.sh
printf '#!/bin/sh\nexec wine "%s"\n' "$exe" >"$ostrand"
chmod +x "$ostrand"
# Whatever the program leaves in Wine's session ends with the test.
cleanup_commands+=('timeout 30 wineserver -k 2>/dev/null')

start_virtual_display
start_program  # its own window first, titled as the program's

poll 60 "the message box is up" sh -c "timeout 30 xdotool search --name '^Assertion Failure\$' | head -n 1 | grep ."
box=$(head -n 1 "$work/last_probe")
alive "$app_pid" || fail "the process ended before the box was dismissed"
grep -qx 'Assertion (index <= 255) failed in "Q_graphics_library" on line [0-9]*.\?' "$work/ostrand.err" ||
    fail "stderr does not hold the assertion's line: $(cat "$work/ostrand.err")"
if [ -n "$shot_dir" ] && command -v xwdtopnm >/dev/null && command -v pnmtopng >/dev/null; then
    mkdir -p "$shot_dir"
    xwd -silent -id "$box" | xwdtopnm 2>/dev/null | pnmtopng >"$shot_dir/assertion.png" 2>/dev/null
fi

# The box's OK button answers Return; then the process aborts.
xdo windowfocus --sync "$box"
xdo key Return
ends_with "dismissing the box" 3  # abort
echo "assertion message box test passed"
