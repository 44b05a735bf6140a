#!/usr/bin/env bash
# fullscreen_under_wine.sh -- ostrand.exe --fullscreen under Wine in a virtual X display: one
# borderless window over the whole 1280 x 1024 screen, the picture by the scaling rule (a
# 512 x 512 picture at twice its size, centred, black at the sides), a click at a screen
# position reaching the picture pixel under it (the info hot spot opens the help panel), and
# Esc and Alt+F4 each ending it with exit 0.
# Usage: fullscreen_under_wine.sh OSTRAND_EXE XWD_PROBE [SHOT_DIR]. Wine's prefix and WINEDEBUG
# come from the caller. Exit 77 where no virtual display can run.
set -uo pipefail

# shellcheck source=wine_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine_harness.sh" "$1" "$2" "${3:-}"
through_wine --fullscreen --fps 60

start_virtual_display -screen 0 1280x1024x24
start_program
window_geometry
[ "$x $y $width $height" = '0 0 1280 1024' ] || fail "the window is not the whole 1280 x 1024 screen"
echo "the window covers the screen"

# 1024 on the shorter side: scale 2, a 512 x 512 picture on the square from x 128 to 1152.
# The help panel covers 5% to 95% of the picture across and 10% to 95% down.
panel=($((128 + 2 * 28)) $((2 * 53)) $((128 + 2 * 484)) $((2 * 484)))
poll 60 "the fractal shows inside the panel's area" shot_is_lit first "${panel[@]}"
"$probe" black "$work/first.xwd" 0 0 128 1024 >/dev/null &&
    "$probe" black "$work/first.xwd" 1152 0 1280 1024 >/dev/null ||
    fail "the screen is not black beside the picture's square"
keep_png fullscreen-first first
# Picture pixel (50, 30), in the info hot spot, is the block at screen (228, 60).
xdo mousemove --window "$window" 229 61 click 1
poll 60 "the help panel is up (all black)" shot_is_black help "${panel[@]}"
keep_png fullscreen-help help
focus_window "$window"
xdo key Escape
ends_with Esc 0

start_program
poll 60 "the fractal shows again" shot_is_lit again "${panel[@]}"
focus_window "$window"
xdo key alt+F4
ends_with Alt+F4 0
[ -s "$work/ostrand.err" ] && fail "the program wrote to stderr: $(head -n 3 "$work/ostrand.err")"
echo "full screen under Wine test passed"
