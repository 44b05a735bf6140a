#!/usr/bin/env bash
# end_to_end_window.sh -- drives the real program in a virtual X display as a person would:
# finds its window, watches the fractal move, opens and closes the help panel with clicks,
# makes the window larger and stops the program with SIGTERM.
# Usage: end_to_end_window.sh OSTRAND XWD_PROBE. Exit 77 where no virtual display can run.
set -uo pipefail

ostrand=$1
probe=$2
title='Ostrand Fractal Test'
work=$(mktemp -d)
xvfb_pid=''
app_pid=''

cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/ostrand.err "$work"/xvfb.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 30 "$log" >&2; }
    done
    exit 1
}

# alive PID: the process runs (an exited child that is not yet waited for counts as gone).
alive() {
    local state
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
    [ -n "$state" ] && [ "$state" != Z ]
}

# poll SECONDS WHAT COMMAND...: runs COMMAND until it succeeds; fails the test with WHAT once
# the deadline passes or the program has died. The sanitizer build is slow, so deadlines are
# generous: a passing run never waits for them.
poll() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >"$work/last_probe" 2>&1; do
        if [ -n "$app_pid" ] && ! alive "$app_pid"; then
            fail "the program died while waiting until $what"
        fi
        [ $SECONDS -ge $deadline ] && fail "after ${seconds}s still not $what ($(tail -n 1 "$work/last_probe"))"
        sleep 0.1
    done
}

shot() { xwd -silent -id "$window" >"$work/$1.xwd" 2>/dev/null; }
shot_is_black() { shot "$1" && "$probe" black "$work/$1.xwd" "${@:2}"; }
shot_is_lit() { shot "$1" && ! "$probe" black "$work/$1.xwd" "${@:2}"; }
shot_differs_from() { shot "$1" && "$probe" differ "$work/$2.xwd" "$work/$1.xwd" "${@:3}"; }

for tool in Xvfb xdotool xwd xwininfo; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

# Without a display the program says so on one line and exits 1.
SDL_VIDEODRIVER=x11 DISPLAY=':65535' WAYLAND_DISPLAY='' "$ostrand" >/dev/null 2>"$work/no_display.err"
status=$?
[ $status -eq 1 ] || fail "without a display the exit code is $status, not 1"
[ "$(wc -l <"$work/no_display.err")" -eq 1 ] && grep -q 'no display' "$work/no_display.err" ||
    fail "without a display stderr is not one line saying so: $(cat "$work/no_display.err")"

# A screen large enough that the window, doubled, is still on it whole (screenshots read
# only what is on the screen).
Xvfb -displayfd 3 -screen 0 2048x2048x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
deadline=$((SECONDS + 30))
until grep -q '[0-9]' "$work/display" 2>/dev/null; do
    alive "$xvfb_pid" || skip "Xvfb cannot run here: $(tail -n 1 "$work/xvfb.log")"
    [ $SECONDS -ge $deadline ] && skip "Xvfb did not open a display within 30s"
    sleep 0.1
done
export DISPLAY=":$(head -n 1 "$work/display")"
export SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY

"$ostrand" >"$work/ostrand.out" 2>"$work/ostrand.err" &
app_pid=$!
poll 60 "the window is found by its title" \
    sh -c "xdotool search --name '^$title\$' | head -n 1 | grep ."
window=$(head -n 1 "$work/last_probe")

# No window manager: the frame reports 0, so the client area itself is 900 x 900 at (100, 100).
geometry=$(xwininfo -id "$window")
for expected in 'Absolute upper-left X:  100' 'Absolute upper-left Y:  100' 'Width: 900' \
    'Height: 900'; do
    grep -q "$expected" <<<"$geometry" || fail "window geometry lacks '$expected': $geometry"
done
width=900
height=900

# The help panel covers 5% to 95% across and 10% to 95% down; a pixel inside its edges.
panel=($((width * 5 / 100 + 2)) $((height * 10 / 100 + 2)) $((width * 95 / 100 - 2)) \
    $((height * 95 / 100 - 2)))

poll 60 "the fractal shows inside the panel's area" shot_is_lit first "${panel[@]}"
poll 60 "the fractal moves" shot_differs_from second first 0 0 $width $height

# Either button opens the panel through the info hot spot; the left one closes it.
xdotool mousemove --window "$window" 100 50 click 3
poll 60 "the help panel is up (all black)" shot_is_black help "${panel[@]}"
xdotool mousemove --window "$window" 140 $((height * 95 / 100 - 60)) click 1
poll 120 "the help panel has closed (the fractal shows again)" shot_is_lit closed "${panel[@]}"

# Twice the size: were the picture scaled or centred, the fractal would reach past 900. Right
# after the resize the screen still holds the last small frame at the top-left, so judge only
# a frame made after one whose making began once the window had grown.
xdotool windowsize "$window" $((2 * width)) $((2 * height))
has_grown() {
    shot grown && [ "$("$probe" size "$work/grown.xwd")" = "$((2 * width)) $((2 * height))" ]
}
poll 60 "the window has grown" has_grown
poll 60 "a frame follows the resize" shot_differs_from later grown 0 0 $width $height
poll 60 "a second frame follows the resize" shot_differs_from large later 0 0 $width $height
"$probe" black "$work/large.xwd" $width 0 $((2 * width)) $((2 * height)) >/dev/null &&
    "$probe" black "$work/large.xwd" 0 $height $width $((2 * height)) >/dev/null ||
    fail "the grown window is not black beyond the picture"
"$probe" black "$work/large.xwd" 0 0 $width $height >/dev/null &&
    fail "the grown window does not show the picture at its top-left"

kill -TERM "$app_pid"
deadline=$((SECONDS + 60))
while alive "$app_pid"; do
    [ $SECONDS -ge $deadline ] && fail "the program did not stop within 60s of SIGTERM"
    sleep 0.1
done
wait "$app_pid"
status=$?
app_pid=''
[ $status -eq 0 ] || fail "after SIGTERM the exit code is $status, not 0"
echo "end-to-end window test passed"
