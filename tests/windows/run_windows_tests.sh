#!/usr/bin/env bash
# run_windows_tests.sh -- the Windows executables under Wine, in a Wine prefix of their own in
# a temporary folder: that they are single static executables; the unit tests built for
# Windows (in a virtual X display, for those of the real window); ostrand-capture.exe against
# the Linux ostrand-capture, frame by frame and row by row; the real window driven with the
# mouse and keyboard, minimized, and on a monitor at 200%; where help and errors go without
# streams; the whole screen, the screensaver (ostrand.scr) and the installer, silently. The last line sums up: "windows: N passed, M failed, K skipped"; a unit test that
# passed only when run a second time is named above it on a line "flaky: NAME". Every wait
# has a deadline, and the whole run is given OSTRAND_WINDOWS_TEST_SECONDS (default 2400).
# Usage: tests/windows/run_windows_tests.sh [WINDOWS_BUILD [LINUX_BUILD]]
#        (default build/windows, built by scripts/windows, and build/release, which provides
#        the Linux ostrand-capture, png_compare and xwd_probe)
set -uo pipefail
cd "$(dirname "$0")/../.."
here=tests/windows
windows_build=$(realpath "${1:-build/windows}")
linux_build=$(realpath "${2:-build/release}")
work=$(mktemp -d)
passed=0
failed=0
skipped=0
flaky=()

# The whole run within its bound: past it, this script is ended and cleans up.
if [ -z "${OSTRAND_WINDOWS_TEST_BOUNDED:-}" ]; then
    export OSTRAND_WINDOWS_TEST_BOUNDED=1
    exec timeout --kill-after=30 "${OSTRAND_WINDOWS_TEST_SECONDS:-2400}" "$0" "$@"
fi

# shellcheck source=../virtual_display.sh
. tests/virtual_display.sh

export WINEPREFIX=$work/wine-prefix WINEDEBUG=-all
cleanup() {
    timeout 30 wineserver -k 2>/dev/null
    virtual_display_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "run_windows_tests: ended from outside (time bound or signal)" >&2; exit 143' TERM
trap 'exit 130' INT

# check NAME COMMAND...: runs one check, its output indented; exit 77 counts as skipped. A
# check that counts what it ran itself sets counted_by_itself, and is not counted again. A
# check that passed but could not judge a part of itself says so on a line "SKIP: WHAT"
# (skip_check, wine_harness.sh): each such part counts as skipped too.
counted_by_itself=''
check() {
    local name=$1 status counts
    shift
    echo "-- $name"
    # Not in a pipeline: a check may add to the counts itself.
    counted_by_itself=''
    "$@" >"$work/check.out" 2>&1
    status=$?
    sed 's/^/   /' "$work/check.out"
    counts=1
    [ -n "$counted_by_itself" ] && counts=0
    case $status in
        0)
            passed=$((passed + counts))
            skipped=$((skipped + $(grep -c '^SKIP: ' "$work/check.out")))
            echo "   passed: $name"
            ;;
        77) skipped=$((skipped + counts)); echo "   skipped: $name" ;;
        *) failed=$((failed + counts)); echo "   FAILED: $name (exit $status)" ;;
    esac
}

# ctest_failed_names LOG, ctest_skipped_names LOG: the tests that ctest's closing lists name.
ctest_failed_names() {
    sed -n '/^The following tests FAILED:/,/^$/ s/^\s*[0-9][0-9]* - \(.*\) ([^)]*)$/\1/p' "$1"
}
ctest_skipped_names() {
    sed -n '/^The following tests did not run:/,/^$/ s/^\s*[0-9][0-9]* - \(.*\) (Skipped)$/\1/p' "$1"
}

# Wine keeps one session per prefix, bound to the display its first program found: each stage
# that brings its own display waits for the last session to end first.
# A session that does not end within 60 s is ended by force.
end_wine_session() {
    timeout 60 wineserver -w 2>/dev/null && return 0
    echo "   (Wine's session did not end within 60s: ended by force)"
    timeout 30 wineserver -k 2>/dev/null
    return 0
}

for needed in "$windows_build/ostrand.exe" "$windows_build/ostrand.scr" \
    "$windows_build/tools/ostrand-capture.exe" \
    "$linux_build/tools/ostrand-capture" "$linux_build/tests/png_compare" \
    "$linux_build/tests/xwd_probe"; do
    [ -x "$needed" ] || [ -f "$needed" ] || {
        echo "run_windows_tests: $needed is missing (scripts/windows; the release build)" >&2
        exit 1
    }
done

# ---- The executables: one file each, importing only from Windows' own DLLs.

windows_own_dlls=' kernel32.dll user32.dll gdi32.dll msvcrt.dll ole32.dll oleaut32.dll advapi32.dll shell32.dll '
static_executables() {
    local exe dll bad=0
    for exe in "$windows_build/ostrand.exe" "$windows_build/ostrand.scr" \
        "$windows_build/tools/ostrand-capture.exe"; do
        local imports
        imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
        [ -n "$imports" ] || { echo "$exe: no imports found"; bad=1; }
        echo "$(basename "$exe"): $(echo $imports)"
        for dll in $imports; do
            [[ $windows_own_dlls == *" $dll "* ]] || { echo "$exe imports $dll"; bad=1; }
        done
    done
    local beside
    beside=$(find "$windows_build" "$windows_build/tools" -maxdepth 1 -iname '*.dll')
    [ -z "$beside" ] || { echo "DLLs beside the executables: $beside"; bad=1; }
    return $bad
}
check "static executables, Windows' own DLLs only" static_executables

# ---- Wine and a virtual display for everything below.

started=$SECONDS
timeout 300 wineboot -i >/dev/null 2>&1 ||
    { echo "run_windows_tests: wineboot failed or took over 300s" >&2; exit 1; }
echo "-- Wine prefix ready in $((SECONDS - started)) s"
end_wine_session

# Without a display the checks still run: those that need one skip, and are counted so.
virtual_display_start "$work/xvfb.log" ||
    echo "-- no virtual display ($virtual_display_error): the window's checks will skip"

# ---- The unit tests built for Windows, each in a process of its own, as on Linux.

# One Wine session for them all. Left to itself Wine ends the session whenever no program
# runs, between one test and the next, and a test that starts while it ends is cut off
# ("wine client error"): a console program waiting on a pipe keeps it up. A window opened
# first brings up Wine's desktop here, not inside a test, whose output pipes the desktop
# would keep open. A test that fails even so is named and run once more, and what it said
# the first time is kept in the log.
unit_tests() {
    mkfifo "$work/session"
    timeout 1800 wine cmd.exe <"$work/session" >/dev/null 2>&1 &
    exec 5>"$work/session"  # held here alone (5>&- below): closing it ends the session
    timeout 120 wine "$windows_build/tests/test_window_win32.exe" \
        --gtest_filter='*ResizingReports*' </dev/null >/dev/null 2>&1 5>&-
    ctest --test-dir "$windows_build" -j2 --timeout 300 --output-on-failure \
        >"$work/ctest.log" 2>&1 5>&-
    local status=$? final=$work/ctest.log
    local first_failures still_failing=''
    first_failures=$(ctest_failed_names "$work/ctest.log")
    if [ $status -ne 0 ]; then
        echo "run again: $(tr '\n' ' ' <<<"$first_failures")"
        awk '/\*\*\*(Failed|Timeout)/ { shown = 30 } / Start |Test +#/ && !/\*\*\*/ { shown = 0 }
             shown-- > 0' "$work/ctest.log"
        timeout 1200 ctest --test-dir "$windows_build" --rerun-failed --timeout 300 \
            --output-on-failure >"$work/ctest-again.log" 2>&1 5>&-
        status=$?
        final=$work/ctest-again.log
        still_failing=$(ctest_failed_names "$final")
        # A rerun that printed no summary failed as a whole: every first failure still stands.
        grep -qE '^[0-9]+% tests passed' "$final" || { still_failing=$first_failures; status=1; }
    fi
    exec 5>&-
    grep -E 'tests passed|Skipped|Failed|Not Run|Timeout' "$work/ctest.log" | grep -v 'Passed'
    local total failures not_run name
    total=$(sed -n 's/^[0-9]*% tests passed, [0-9]* tests* failed out of \([0-9]*\)$/\1/p' \
        "$work/ctest.log")
    failures=$(grep -c . <<<"$still_failing")
    not_run=$(ctest_skipped_names "$work/ctest.log" | grep -c .)
    # A test that failed and then passed when run again counts as passed, and is named.
    while IFS= read -r name; do
        [ -n "$name" ] && ! grep -qxF "$name" <<<"$still_failing" && flaky+=("$name")
    done <<<"$first_failures"
    # Each unit test counts on its own in the closing line; this check itself does not.
    counted_by_itself=1
    passed=$((passed + ${total:-0} - failures - not_run))
    failed=$((failed + failures))
    skipped=$((skipped + not_run))
    # No summary from ctest at all: the run itself failed.
    [ -n "$total" ] || failed=$((failed + 1))
    [ $status -eq 0 ] && [ -n "$total" ] || { tail -n 60 "$final"; return 1; }
}
check "unit tests under Wine" unit_tests
end_wine_session

# A console answers as one only where Wine runs the program on a terminal.
console_test() {
    timeout 120 script -qec "wine '$windows_build/tests/test_platform_win32.exe' --gtest_filter='*Console*'" \
        /dev/null >"$work/console.log" 2>&1
    local status=$?
    # The console draws with cursor moves, not spaces: only the words are left to read.
    local text
    text=$(sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$work/console.log" | tr -d '\r')
    if [ $status -ne 0 ] || ! grep -q 'OK\].*OnlyAConsoleIsATerminal' <<<"$text" ||
        grep -q 'SKIPPED' <<<"$text"; then
        echo "$text" | tail -n 20
        return 1
    fi
    echo "OnlyAConsoleIsATerminal passed on a terminal"
}
check "a console is a terminal (on a terminal)" console_test
end_wine_session

# ---- ostrand-capture.exe against the Linux ostrand-capture.

# same_capture NAME ARGS...: both tools with ARGS, each writing every frame, the last picture
# and the state rows; the pictures decode to the same pixels and the rows are the same bytes.
same_capture() {
    local name=$1 side status
    shift
    for side in linux windows; do
        local dir=$work/capture/$name/$side
        mkdir -p "$dir"
        if [ $side = linux ]; then
            (cd "$dir" && timeout 300 "$linux_build/tools/ostrand-capture" "$@" --dir frames --png last.png \
                --state state.csv >out.txt 2>err.txt)
        else
            (cd "$dir" && timeout 300 wine "$windows_build/tools/ostrand-capture.exe" "$@" --dir frames \
                --png last.png --state state.csv </dev/null >out.txt 2>err.txt)
        fi
        status=$?
        [ $status -eq 0 ] || { echo "$side: exit $status: $(cat "$dir/err.txt")"; return 1; }
    done
    local linux=$work/capture/$name/linux windows=$work/capture/$name/windows
    cmp "$linux/state.csv" "$windows/state.csv" || return 1
    echo "state rows: $(($(wc -l <"$linux/state.csv") - 1)), byte for byte the same"
    [ "$(ls "$linux/frames")" = "$(ls "$windows/frames")" ] ||
        { echo "different frame files: $(ls "$linux/frames") / $(ls "$windows/frames")"; return 1; }
    local frame
    for frame in "$linux"/frames/*.png; do
        timeout 60 "$linux_build/tests/png_compare" "$frame" "$windows/frames/$(basename "$frame")" ||
            return 1
    done
    timeout 60 "$linux_build/tests/png_compare" "$linux/last.png" "$windows/last.png" || return 1
    echo "pictures: $(ls "$linux/frames" | wc -l) frames and the last, pixel for pixel the same"
}

# The info hot spot opens the help panel (black) at frame 3; CANCEL, at the panel's bottom
# left, closes it at frame 8.
help_presses=(--press 100,50@3 --release 100,50@3 --press 140,762@8 --release 140,762@8)
help_was_shown() {  # the presses did something: frames with the panel up differ from before
    local frames=$work/capture/help/linux/frames
    ! timeout 60 "$linux_build/tests/png_compare" "$frames/frame-000002.png" "$frames/frame-000004.png" \
        2>/dev/null && echo "frame 4 (help open) differs from frame 2"
}
check "capture: the program's size, help opened and cancelled" \
    same_capture help --size 892x866 --frames 12 --clock 1234 "${help_presses[@]}"
check "capture: the presses opened the help panel" help_was_shown
# A clock past 32 bits, an odd size, and the one-cell-at-a-time evaluation on Windows.
check "capture: odd size, the largest clock" \
    same_capture odd --size 301x207 --frames 40 --every 13 --clock 18446744073709551615
check "capture: scalar evaluation on Windows, vectorised on Linux" \
    same_capture scalar --size 160x120 --frames 20 --every 5 --clock 42 --move 80,60@2
scalar_on_windows_only() {  # the last case, redone with --evaluation scalar on Windows alone
    local dir=$work/capture/scalar-windows
    mkdir -p "$dir"
    (cd "$dir" && timeout 300 wine "$windows_build/tools/ostrand-capture.exe" --size 160x120 --frames 20 \
        --clock 42 --move 80,60@2 --evaluation scalar --png last.png --state state.csv) || return 1
    cmp "$dir/state.csv" "$work/capture/scalar/linux/state.csv" &&
        timeout 60 "$linux_build/tests/png_compare" "$dir/last.png" "$work/capture/scalar/linux/last.png"
}
check "capture: Windows' scalar evaluation draws Linux's vectorised frames" scalar_on_windows_only

# A malformed flag: exit 2 and the same one line on both (Windows ends it with "\r\n").
same_refusals() {
    local args linux_err windows_err linux_status windows_status bad=0
    for args in '--size 0x5' '--frames many' '--press 1,2' '--bogus 1' '--every 2'; do
        # shellcheck disable=SC2086
        linux_err=$(timeout 60 "$linux_build/tools/ostrand-capture" $args 2>&1 >/dev/null)
        linux_status=$?
        # shellcheck disable=SC2086
        timeout 120 wine "$windows_build/tools/ostrand-capture.exe" $args </dev/null \
            >/dev/null 2>"$work/refusal.err"
        windows_status=$?
        windows_err=$(tr -d '\r' <"$work/refusal.err")
        echo "$args: $linux_status / $windows_status: $windows_err"
        [ $linux_status -eq 2 ] && [ $windows_status -eq 2 ] && [ "$linux_err" = "$windows_err" ] || bad=1
    done
    return $bad
}
check "capture: malformed flags refused alike" same_refusals
end_wine_session

# ---- The real window, in a virtual display of its own.

virtual_display_stop
unset DISPLAY
check "the window under Wine" bash "$here/window_under_wine.sh" "$windows_build/ostrand.exe" \
    "$linux_build/tests/xwd_probe" "$windows_build/tests/window_command.exe" \
    "$windows_build/screenshots"
end_wine_session
check "the window on a monitor at 200%" bash "$here/scaled_window_under_wine.sh" \
    "$windows_build/ostrand.exe" "$linux_build/tests/xwd_probe" "$windows_build/screenshots"
end_wine_session
check "help and errors, redirected, on the starter's console, in a box" bash \
    "$here/messages_under_wine.sh" "$windows_build" "$linux_build/tests/xwd_probe" \
    "$windows_build/screenshots"
end_wine_session
check "a failed assertion's message box" bash "$here/assertion_box_under_wine.sh" \
    "$windows_build/tests/assertion_box.exe" "$linux_build/tests/xwd_probe" \
    "$windows_build/screenshots"
end_wine_session
check "the whole screen under Wine" bash "$here/fullscreen_under_wine.sh" \
    "$windows_build/ostrand.exe" "$linux_build/tests/xwd_probe" "$windows_build/screenshots"
end_wine_session
check "the screensaver under Wine" bash "$here/screensaver_under_wine.sh" \
    "$windows_build/ostrand.scr" "$linux_build/tests/xwd_probe" \
    "$windows_build/tests/preview_parent.exe" "$windows_build/tests/take_activation.exe" \
    "$windows_build/screenshots"
end_wine_session

# ---- The installer (scripts/windows makes it), run silently.
installer_silently() {
    local installer
    installer=$(ls "$windows_build"/ostrand-*-win64.exe 2>/dev/null | head -n 1)
    [ -n "$installer" ] || { echo "no installer in $windows_build (scripts/windows makes it)"; return 77; }
    local version=${installer##*/ostrand-}
    bash "$here/installer_under_wine.sh" "$installer" "$linux_build/tools/ostrand-capture" \
        "$linux_build/tests/png_compare" "${version%-win64.exe}"
}
check "the installer, silently" installer_silently

for name in "${flaky[@]}"; do echo "flaky: $name (under Wine; passed when run again)"; done
echo "windows: $passed passed, $failed failed, $skipped skipped"
[ $failed -eq 0 ]
