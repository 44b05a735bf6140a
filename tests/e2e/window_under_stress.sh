#!/usr/bin/env bash
# window_under_stress.sh -- the real program in a virtual X display under rough handling: made
# much larger and tiny, hidden and shown again, dragged and clicked outside its client area with
# a button held, and flooded with thousands of events. Through all of it the program keeps
# animating and still answers clicks, and SIGTERM ends it with exit code 0.
# Usage: window_under_stress.sh OSTRAND XWD_PROBE. Exit 77 where no virtual display can run.
set -uo pipefail

# shellcheck source=display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/display_harness.sh" "$@"

# Processor time the program has used, in clock ticks: it grows while the loop runs.
cpu_ticks() { sed 's/.*) //' "/proc/$app_pid/stat" | awk '{ print $12 + $13 }'; }
busy_since() { [ "$(cpu_ticks)" -gt "$1" ]; }

# keeps_animating LABEL: two shots, made after the step that came before, differ in the
# picture's area (the client area is 900 x 900 again whenever this is asked).
keeps_animating() {
    alive "$app_pid" || fail "the program died ($1)"
    poll 60 "a shot can be taken ($1)" shot "$1-a"
    poll 120 "the fractal moves ($1)" shot_differs_from "$1-b" "$1-a" 0 0 900 900
}

# keeps_running LABEL: while the window is too small to show anything, the loop still uses
# the processor.
keeps_running() {
    local ticks
    ticks=$(cpu_ticks) || fail "the program died ($1)"
    poll 60 "the loop runs ($1)" busy_since "$ticks"
}

# The info hot spot opens the help panel and its cancel button closes it: the program still
# tells presses from releases and finds its buttons after what was done to it.
answers_clicks() {
    xdo mousemove --window "$window" 100 50 click 1
    poll 60 "the help panel is up ($1)" shot_is_black "$1-help" "${panel[@]}"
    xdo mousemove --window "$window" 140 $((900 * 95 / 100 - 60)) click 1
    poll 120 "the help panel has closed ($1)" shot_is_lit "$1-closed" "${panel[@]}"
}

require_tools Xvfb xdotool xwd

start_virtual_display
start_program
# With no window manager the client area is the whole 900 x 900 window at (100, 100).
poll 60 "the client area is 900 x 900" client_size_is 900 900
# A pixel inside each edge of the help panel (5% to 95% across, 10% to 95% down).
panel=(47 92 853 853)
keeps_animating start

# Much larger (the screen is 2048 square and the window stays whole on it), then tiny.
xdo windowsize "$window" 1900 1900
poll 60 "the window has grown" client_size_is 1900 1900
keeps_animating large
for size in '1 1' '2 3' '17 9'; do
    xdo windowsize "$window" $size
    poll 60 "the window is $size" client_size_is $size
    keeps_running "at $size"
done
xdo windowsize "$window" 900 900
poll 60 "the window is back to 900 x 900" client_size_is 900 900
keeps_animating restored

# Minimised and restored: without a window manager nothing iconifies, so the window is taken
# off the screen and put back, as a manager does when it minimises and restores (meanwhile the
# program rests: unseen_window.sh counts its frames).
timeout 30 xdotool windowminimize "$window" 2>/dev/null
xdo windowunmap --sync "$window"
xdo windowmap --sync "$window"
keeps_animating shown

# A button held inside, the pointer dragged beyond every edge, the other button clicked out
# there and both released outside: positions arrive wrapped to 16 bits and lead nowhere.
xdo mousemove --window "$window" 450 600 mousedown 1 \
    mousemove 5 5 mousemove 2040 2040 mousemove 2040 5 mousemove 5 2040 \
    click 3 mousedown 3 mousemove 50 1500 mouseup 3 mousemove 1500 50 mouseup 1
keeps_animating dragged
# SDL (2.26 on X11) drops the first press after a drag that ended this way: X delivers it,
# SDL reports nothing. A click on the bare picture, which selects nothing, takes that turn.
xdo mousemove --window "$window" 450 600 click 1
answers_clicks dragged

# A burst of several thousand events: moves across and beyond the client area, clicks of
# both buttons below the main buttons (so no screen opens), and keys, in one script.
awk 'BEGIN {
    for (i = 0; i < 4800; ++i) {
        printf "mousemove %d %d\n", (i * 37) % 2040, (i * 53) % 2040
        if (i % 8 == 0) printf "mousemove %d %d\nclick --delay 0 %d\n", 100 + (i * 7) % 900, 400 + (i * 11) % 550, 1 + int(i / 8) % 2 * 2
        if (i % 24 == 0) printf "key --delay 0 Left Up Right Down a 1 Escape\n"
    }
}' >"$work/burst.xdo"
[ "$(wc -l <"$work/burst.xdo")" -ge 5000 ] || fail "the burst script is short"
timeout 300 xdotool "$work/burst.xdo" || fail "xdotool could not play the burst within 300s"
keeps_animating burst
answers_clicks burst

stop_program_with_sigterm
echo "window stress test passed"
