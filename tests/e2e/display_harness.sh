# display_harness.sh -- what the tests of the real program in a virtual X display share: the
# clean-up, skip and fail, waiting with a deadline, screenshots, and starting and stopping
# the virtual display and the program.
# Sourced, with the test's own arguments: . display_harness.sh OSTRAND XWD_PROBE
# A test that cannot run here exits 77 (skip); a failure exits 1 with the program's and the
# display's last lines of output.
# shellcheck shell=bash

ostrand=$1
probe=$2
title='Ostrand Fractal Test'
work=$(mktemp -d)
xvfb_pid=''
app_pid=''
window=''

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

# require_tools TOOL...: skips the test unless every TOOL is installed.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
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

# Screenshots of the program's window, kept in the work folder by NAME; the probe judges them.
shot() { xwd -silent -id "$window" >"$work/$1.xwd" 2>/dev/null; }
shot_is_black() { shot "$1" && "$probe" black "$work/$1.xwd" "${@:2}"; }
shot_is_lit() { shot "$1" && ! "$probe" black "$work/$1.xwd" "${@:2}"; }
shot_differs_from() { shot "$1" && "$probe" differ "$work/$2.xwd" "$work/$1.xwd" "${@:3}"; }
# client_size_is WIDTH HEIGHT [NAME]: a screenshot (kept as NAME, "size" by default) is
# WIDTH x HEIGHT pixels, the client area's size.
client_size_is() {
    local name=${3:-size}
    shot "$name" && [ "$("$probe" size "$work/$name.xwd")" = "$1 $2" ]
}

# start_virtual_display: a 2048 x 2048 screen (or virtual_screen=WxH), large enough that a
# window of twice the usual size is still on it whole (screenshots read only what is on the
# screen), made the display the program opens once a client has connected to it; any
# arguments go to Xvfb. The server never resets: by default it does whenever its last client
# leaves (a probe, a screenshot), and cuts off a client that connects meanwhile. Skips the
# test where no virtual display can run.
start_virtual_display() {
    require_tools Xvfb xdpyinfo
    Xvfb -displayfd 3 -screen 0 "${virtual_screen:-2048x2048}x24" -nolisten tcp -noreset "$@" \
        3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    local deadline=$((SECONDS + 30))
    until grep -q '[0-9]' "$work/display" 2>/dev/null &&
        DISPLAY=":$(head -n 1 "$work/display")" xdpyinfo >/dev/null 2>&1; do
        alive "$xvfb_pid" || skip "Xvfb cannot run here: $(tail -n 1 "$work/xvfb.log")"
        [ $SECONDS -ge $deadline ] && skip "Xvfb did not open a display within 30s"
        sleep 0.1
    done
    export DISPLAY=":$(head -n 1 "$work/display")"
    export SDL_VIDEODRIVER=x11
    unset WAYLAND_DISPLAY
}

# start_program [FLAG]...: runs the program with the flags in the virtual display and sets
# window to its window's id, found by its title.
start_program() {
    "$ostrand" "$@" >"$work/ostrand.out" 2>"$work/ostrand.err" &
    app_pid=$!
    poll 60 "the window is found by its title" \
        sh -c "xdotool search --name '^$title\$' | head -n 1 | grep ."
    window=$(head -n 1 "$work/last_probe")
}

# ends_with WHAT CODE: the program ends within 60s of WHAT, with exit code CODE.
ends_with() {
    local deadline=$((SECONDS + 60)) status
    while alive "$app_pid"; do
        [ $SECONDS -ge $deadline ] && fail "the program did not end within 60s of $1"
        sleep 0.1
    done
    wait "$app_pid"
    status=$?
    app_pid=''
    [ $status -eq "$2" ] || fail "after $1 the exit code is $status, not $2"
}

# stop_program_with_sigterm: the program stops within 60s of SIGTERM, with exit code 0.
stop_program_with_sigterm() {
    kill -TERM "$app_pid"
    ends_with SIGTERM 0
}
