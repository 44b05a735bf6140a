#!/usr/bin/env bash
# window_under_stress.sh -- the real program in a virtual X display under rough handling: made
# much larger and tiny, hidden and shown again, dragged and clicked outside its client area with
# a button held, and flooded with thousands of events. Through all of it the program keeps
# animating and still answers clicks, and SIGTERM ends it with exit code 0.
# Usage: window_under_stress.sh OSTRAND XWD_PROBE. Exit 77 where no virtual display can run.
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

# alive PID: the process runs (an exited child not yet waited for counts as gone).
alive() {
    local state
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
    [ -n "$state" ] && [ "$state" != Z ]
}

# poll SECONDS WHAT COMMAND...: runs COMMAND until it succeeds; fails with WHAT once the
# deadline passes or the program has died. Deadlines are generous for the sanitizer build.
poll() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >"$work/last_probe" 2>&1; do
        alive "$app_pid" || fail "the program died while waiting until $what"
        [ $SECONDS -ge $deadline ] && fail "after ${seconds}s still not $what ($(tail -n 1 "$work/last_probe"))"
        sleep 0.1
    done
}

shot() { xwd -silent -id "$window" >"$work/$1.xwd" 2>/dev/null; }
shot_is_black() { shot "$1" && "$probe" black "$work/$1.xwd" "${@:2}"; }
shot_is_lit() { shot "$1" && ! "$probe" black "$work/$1.xwd" "${@:2}"; }
shot_differs_from() { shot "$1" && "$probe" differ "$work/$2.xwd" "$work/$1.xwd" "${@:3}"; }
client_size_is() { shot size && [ "$("$probe" size "$work/size.xwd")" = "$1 $2" ]; }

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

# keeps_running LABEL: while nothing can be seen, the loop still uses the processor.
keeps_running() {
    local ticks
    ticks=$(cpu_ticks) || fail "the program died ($1)"
    poll 60 "the loop runs ($1)" busy_since "$ticks"
}

# The info hot spot opens the help panel and its cancel button closes it: the program still
# tells presses from releases and finds its buttons after what was done to it.
answers_clicks() {
    xdotool mousemove --window "$window" 100 50 click 1
    poll 60 "the help panel is up ($1)" shot_is_black "$1-help" "${panel[@]}"
    xdotool mousemove --window "$window" 140 $((900 * 95 / 100 - 60)) click 1
    poll 120 "the help panel has closed ($1)" shot_is_lit "$1-closed" "${panel[@]}"
}

for tool in Xvfb xdotool xwd; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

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
# With no window manager the client area is the whole 900 x 900 window at (100, 100).
poll 60 "the client area is 900 x 900" client_size_is 900 900
# A pixel inside each edge of the help panel (5% to 95% across, 10% to 95% down).
panel=(47 92 853 853)
keeps_animating start

# Much larger (the screen is 2048 square and the window stays whole on it), then tiny.
xdotool windowsize "$window" 1900 1900
poll 60 "the window has grown" client_size_is 1900 1900
keeps_animating large
for size in '1 1' '2 3' '17 9'; do
    xdotool windowsize "$window" $size
    poll 60 "the window is $size" client_size_is $size
    keeps_running "at $size"
done
xdotool windowsize "$window" 900 900
poll 60 "the window is back to 900 x 900" client_size_is 900 900
keeps_animating restored

# Minimised and restored: without a window manager nothing iconifies, so the window is taken
# off the screen and put back, as a manager does when it minimises and restores.
xdotool windowminimize "$window" 2>/dev/null
xdotool windowunmap --sync "$window"
keeps_running hidden
xdotool windowmap --sync "$window"
keeps_animating shown

# A button held inside, the pointer dragged beyond every edge, the other button clicked out
# there and both released outside: positions arrive wrapped to 16 bits and lead nowhere.
xdotool mousemove --window "$window" 450 600 mousedown 1 \
    mousemove 5 5 mousemove 2040 2040 mousemove 2040 5 mousemove 5 2040 \
    click 3 mousedown 3 mousemove 50 1500 mouseup 3 mousemove 1500 50 mouseup 1
keeps_animating dragged
# SDL (2.26 on X11) drops the first press after a drag that ended this way: X delivers it,
# SDL reports nothing. A click on the bare picture, which selects nothing, takes that turn.
xdotool mousemove --window "$window" 450 600 click 1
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
xdotool "$work/burst.xdo" || fail "xdotool could not play the burst"
keeps_animating burst
answers_clicks burst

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
echo "window stress test passed"
