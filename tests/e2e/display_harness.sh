# display_harness.sh -- what the tests of the real program in a virtual X display share: the
# clean-up, skip and fail, waiting with a deadline, screenshots, and starting and stopping
# the virtual display and the program.
# Sourced, with the test's own arguments: . display_harness.sh OSTRAND XWD_PROBE
# A test that cannot run here exits 77 (skip); a failure exits 1 with the program's and the
# display's last lines of output.
# shellcheck shell=bash

ostrand=$1
probe_program=$2
# The screenshot probe, called as "$probe", with a deadline as every helper has.
probe=probe_with_deadline
probe_with_deadline() { timeout 60 "$probe_program" "$@"; }
title='Ostrand Fractal Test'
work=$(mktemp -d)
app_pid=''
window=''
# Commands the test adds to the clean-up, run first (ending what a test started beside the
# program, such as Wine's session).
cleanup_commands=()

# shellcheck source=../virtual_display.sh
. "$(dirname "${BASH_SOURCE[0]}")/../virtual_display.sh"

cleanup() {
    local command
    for command in "${cleanup_commands[@]}"; do eval "$command"; done
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    virtual_display_stop
    rm -rf "$work"
}
trap cleanup EXIT
# A test ended from outside (ctest's timeout, Ctrl-C) still ends what it started.
trap 'exit 143' TERM
trap 'exit 130' INT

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
alive() { virtual_display_alive "$1"; }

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

# xdo ARGUMENT...: xdotool, which waits on the X server (and with --sync on the window), given
# 30 s; a failure or a hang fails the test.
xdo() {
    timeout 30 xdotool "$@" >"$work/xdo.out" 2>&1 ||
        fail "xdotool $* failed or did not finish within 30s: $(tail -n 1 "$work/xdo.out")"
}
# focus_window ID: gives the window the keyboard focus. A window found by its name may not be
# mapped yet, and X refuses the focus to it until it is: asked again until it takes it.
focus_window() {
    poll 30 "window $1 takes the focus" timeout 10 xdotool windowfocus --sync "$1"
}

# Screenshots of the program's window, kept in the work folder by NAME; the probe judges them.
shot() { timeout 30 xwd -silent -id "$window" >"$work/$1.xwd" 2>/dev/null; }
shot_is_black() { shot "$1" && "$probe" black "$work/$1.xwd" "${@:2}"; }
shot_is_lit() { shot "$1" && ! "$probe" black "$work/$1.xwd" "${@:2}"; }
shot_differs_from() { shot "$1" && "$probe" differ "$work/$2.xwd" "$work/$1.xwd" "${@:3}"; }
# client_size_is WIDTH HEIGHT [NAME]: a screenshot (kept as NAME, "size" by default) is
# WIDTH x HEIGHT pixels, the client area's size.
client_size_is() {
    local name=${3:-size}
    shot "$name" && [ "$("$probe" size "$work/$name.xwd")" = "$1 $2" ]
}

# placed_at NAME WIDTH HEIGHT LEFT TOP SIDE: a shot of the window (kept as NAME) is WIDTH x
# HEIGHT and shows the picture in the SIDE x SIDE square at LEFT,TOP, lit, with black all
# around it, every pixel opaque (in a 32-bit window, its alpha; a 24-bit one has none).
placed_at() {
    local name=$1 width=$2 height=$3 left=$4 top=$5 side=$6
    local right=$((left + side)) bottom=$((top + side))
    shot "$name" && [ "$("$probe" size "$work/$name.xwd")" = "$width $height" ] &&
        "$probe" opaque "$work/$name.xwd" 0 0 "$width" "$height" &&
        ! "$probe" black "$work/$name.xwd" "$left" "$top" "$right" "$bottom" &&
        { [ "$left" -eq 0 ] || "$probe" black "$work/$name.xwd" 0 0 "$left" "$height"; } &&
        { [ "$right" -eq "$width" ] ||
            "$probe" black "$work/$name.xwd" "$right" 0 "$width" "$height"; } &&
        { [ "$top" -eq 0 ] || "$probe" black "$work/$name.xwd" "$left" 0 "$right" "$top"; } &&
        { [ "$bottom" -eq "$height" ] ||
            "$probe" black "$work/$name.xwd" "$left" "$bottom" "$right" "$height"; }
}
# as_unprivileged_user FOLDER: a place for a client that refuses to run as root (the
# screensaver daemon, its settings dialog, a Wayland compositor): sets as_user to the command
# that runs a command as that user (nobody, through setpriv, when the test runs as root; as
# the test's own user otherwise), and makes FOLDER with a home (FOLDER/home, that user's) and
# a copy of the program that user can run (FOLDER/bin/ostrand, set in copy): the build folder
# may sit where only root can enter. A sanitizer build's suppressions file is copied along.
as_unprivileged_user() {
    local shared=$1
    as_user=()
    if [ "$(id -u)" -eq 0 ]; then
        require_tools setpriv
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    mkdir -p "$shared/home" "$shared/bin"
    chmod 711 "$work"
    chmod 755 "$shared" "$shared/bin"
    copy=$shared/bin/ostrand
    cp "$ostrand" "$copy"
    chmod 755 "$copy"
    if [[ ${LSAN_OPTIONS:-} == *suppressions=* ]]; then
        local suppressions=${LSAN_OPTIONS##*suppressions=}
        suppressions=${suppressions%%:*}
        cp "$suppressions" "$shared/lsan.supp" && chmod 644 "$shared/lsan.supp"
        export LSAN_OPTIONS=${LSAN_OPTIONS/"$suppressions"/"$shared/lsan.supp"}
    fi
    [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$shared/home"
    return 0
}

# start_virtual_display [XVFB ARGUMENT]...: a 2048 x 2048 screen (or virtual_screen=WxH),
# large enough that a window of twice the usual size is still on it whole (screenshots read
# only what is on the screen), made the display the program opens (tests/virtual_display.sh).
# Skips the test where no virtual display can run or none came up in time.
start_virtual_display() {
    require_tools Xvfb xdpyinfo
    local screen=(-screen 0 "${virtual_screen:-2048x2048}x24") argument
    for argument in "$@"; do [ "$argument" = -screen ] && screen=(); done
    virtual_display_start "$work/xvfb.log" "${screen[@]}" "$@" || skip "$virtual_display_error"
}

# start_program [FLAG]...: runs the program with the flags in the virtual display and sets
# window to its window's id, found by its title.
start_program() {
    "$ostrand" "$@" >"$work/ostrand.out" 2>"$work/ostrand.err" &
    app_pid=$!
    poll 60 "the window is found by its title" \
        sh -c "timeout 30 xdotool search --name '^$title\$' | head -n 1 | grep ."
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
