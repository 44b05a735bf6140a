# wine_harness.sh -- what the tests of the Windows programs under Wine share, beside the
# virtual display's harness (display_harness.sh): Wine's session ends with the test, the program
# under test runs through Wine as the harness's program, and screenshots are kept as pictures.
# Sourced, with the test's own arguments: . wine_harness.sh EXECUTABLE XWD_PROBE [SHOT_DIR]
# Wine's prefix and WINEDEBUG come from the caller.
# shellcheck shell=bash

windows_executable=$(realpath "$1")
shot_dir=${3:-}
# shellcheck source=../e2e/display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/display_harness.sh" "$windows_executable" "$2"

require_tools Xvfb xdotool xwd xwininfo wine

# Whatever the program leaves in Wine's session ends with the test.
cleanup_commands+=('timeout 30 wineserver -k 2>/dev/null')

# through_wine [ARGUMENT]...: the harness's program ("$ostrand", which start_program runs)
# becomes Wine running the executable with ARGUMENTs, and whatever start_program adds.
through_wine() {
    ostrand=$work/through_wine.sh
    local argument line="exec wine \"$windows_executable\""
    for argument in "$@"; do line+=" \"$argument\""; done
    printf '#!/bin/sh\n%s "$@"\n' "$line" >"$ostrand"
    chmod +x "$ostrand"
}
through_wine

# window_geometry: sets x, y, width and height to where the program's window ($window) lies
# on the screen, as the X server reads it (Wine's X window is the client area itself).
window_geometry() {
    local geometry
    geometry=$(timeout 30 xwininfo -id "$window") || fail "xwininfo did not answer within 30s"
    field() { sed -n "s/^ *$1: *\(-\?[0-9]*\).*/\1/p" <<<"$geometry" | head -n 1; }
    x=$(field 'Absolute upper-left X')
    y=$(field 'Absolute upper-left Y')
    width=$(field 'Width')
    height=$(field 'Height')
    echo "the window: ${width} x ${height} at ($x, $y)"
}

# keep_png NAME [SHOT]: the screenshot SHOT (by default NAME) that shot took into the work
# folder, kept as SHOT_DIR/NAME.png to look at; nothing without a SHOT_DIR.
keep_png() {
    [ -n "$shot_dir" ] || return 0
    mkdir -p "$shot_dir"
    "$probe" png "$work/${2:-$1}.xwd" "$shot_dir/$1.png" >/dev/null 2>&1 || true
}

# skip_check WHAT: one check that cannot be judged here (the test goes on): says so on a line
# of its own, which run_windows_tests.sh counts as skipped.
skip_check() { echo "SKIP: $*"; }

# windows_path PATH: PATH as the program under Wine names it.
windows_path() { timeout 30 winepath -w "$1" 2>/dev/null; }

# frames_logged: how many frames the program has logged in $work/frames.log (Q_FRAME_LOG).
frames_logged() { wc -l <"$work/frames.log" 2>/dev/null || echo 0; }
