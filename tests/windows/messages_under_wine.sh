#!/usr/bin/env bash
# messages_under_wine.sh -- where the Windows programs' help and one-line errors go, under Wine
# in a virtual X display. Redirected, on the stream itself (what scripts and tests read).
# Started as Explorer or a command prompt starts a window program, with no standard streams
# (without_streams.exe): on the console of the program that started them, else in a box
# titled "Ostrand" (ostrand.exe and ostrand-capture.exe), which holds the process until it is
# dismissed; the exit code is the same every way. The screensaver never shows a box.
# Usage: messages_under_wine.sh WINDOWS_BUILD XWD_PROBE [SHOT_DIR]. Wine's prefix and WINEDEBUG
# come from the caller. Exit 77 where no virtual display can run.
set -uo pipefail

build=$(realpath "$1")
# shellcheck source=wine_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine_harness.sh" "$build/ostrand.exe" "$2" "${3:-}"

start_virtual_display
cd "$build" || fail "no folder $build"

# told WAY EXPECTED PROGRAM ARGUMENT...: without_streams.exe WAY says exactly EXPECTED (its
# lines, the exit code last, joined by " / ").
told() {
    local way=$1 expected=$2
    shift 2
    timeout 120 wine tests/without_streams.exe "$way" "$@" </dev/null >"$work/told.out" 2>&1 ||
        fail "$* ($way): without_streams.exe failed: $(tr -d '\r' <"$work/told.out")"
    local said
    said=$(tr -d '\r' <"$work/told.out" | awk 'NR > 1 { printf " / " } { printf "%s", $0 }')
    [ "$said" = "$expected" ] || fail "$* ($way) says '$said', not '$expected'"
    echo "$* ($way): $said"
}

unknown="ostrand.exe: unknown argument '--bogus' (see --help)"
told console "console: $unknown / exit 2" ostrand.exe --bogus
told no-console "box: Ostrand: $unknown / exit 2" ostrand.exe --bogus
# The help in a box of its own, every line of it (shown here on one, joined by " | ").
timeout 120 wine tests/without_streams.exe no-console ostrand.exe --help </dev/null \
    >"$work/help.out" 2>&1
help_box=$(tr -d '\r' <"$work/help.out")
grep -q '^box: Ostrand: usage: ostrand.exe .* |   --help           this text | ' <<<"$help_box" &&
    [ "$(tail -n 1 <<<"$help_box")" = 'exit 0' ] ||
    fail "--help without streams: $help_box"
echo "ostrand.exe --help (no-console): a box with the help, exit 0"

bad_frames="ostrand-capture: bad --frames 'many': expected a whole number"
told console "console: $bad_frames / exit 2" tools/ostrand-capture.exe --frames many
told no-console "box: Ostrand: $bad_frames / exit 2" tools/ostrand-capture.exe --frames many

# The screensaver: on its starter's console, never in a box.
refused="ostrand.scr: unknown argument '-x' (use /s, /p HWND or /c)"
told console "console: $refused / exit 2" ostrand.scr -x
told no-console "no box / exit 2" ostrand.scr -x

# Redirected, the text is on the stream itself and no box holds the program.
timeout 120 wine ostrand.exe --help </dev/null >"$work/help.txt" 2>"$work/help.err" ||
    fail "ostrand.exe --help redirected: exit $?"
grep -q '^usage: ostrand.exe ' "$work/help.txt" && [ ! -s "$work/help.err" ] ||
    fail "ostrand.exe --help redirected wrote: $(cat "$work/help.txt" "$work/help.err")"
timeout 120 wine ostrand.exe --bogus </dev/null >"$work/bogus.txt" 2>"$work/bogus.err"
status=$?
[ $status -eq 2 ] && [ "$(tr -d '\r' <"$work/bogus.err")" = "$unknown" ] && [ ! -s "$work/bogus.txt" ] ||
    fail "ostrand.exe --bogus redirected: exit $status, stderr '$(cat "$work/bogus.err")'"
echo "redirected: the help on stdout, the error on stderr"
echo "messages under Wine test passed"
