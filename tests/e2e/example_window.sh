#!/usr/bin/env bash
# example_window.sh -- another program on the toolkit opens the window it describes itself,
# not Ostrand's: its own title, place and size, read back from the X server of a virtual
# display, and it stops on SIGTERM like any program on the toolkit.
# Usage: example_window.sh PROGRAM XWD_PROBE TITLE X Y WIDTH HEIGHT, where PROGRAM is built
# on the toolkit alone and describes its window as TITLE with an outer frame of WIDTH x HEIGHT
# at (X, Y). Exit 77 where no virtual display can run.
set -uo pipefail

# shellcheck source=display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/display_harness.sh" "$1" "$2"
title=$3 x=$4 y=$5 width=$6 height=$7

require_tools Xvfb xdotool xprop xwininfo

start_virtual_display
start_program  # finds the window by its whole title

name=$(timeout 30 xprop -id "$window" WM_NAME)
[ "$name" = "WM_NAME(STRING) = \"$title\"" ] || [ "$name" = "WM_NAME(UTF8_STRING) = \"$title\"" ] ||
    fail "the window's name is not the program's own: $name"
# No window anywhere on the display bears the title of the program the toolkit was made for.
timeout 30 xdotool search --name 'Ostrand' >"$work/others" 2>/dev/null
[ ! -s "$work/others" ] || fail "a window is named after Ostrand: $(cat "$work/others")"

# No window manager: the frame reports 0, so the client area itself has the outer size.
geometry=$(timeout 30 xwininfo -id "$window")
for expected in "Absolute upper-left X:  $x" "Absolute upper-left Y:  $y" "Width: $width" \
    "Height: $height"; do
    grep -q "$expected" <<<"$geometry" || fail "window geometry lacks '$expected': $geometry"
done

stop_program_with_sigterm
echo "the example's window is its own: '$title', ${width}x$height at ($x, $y)"
