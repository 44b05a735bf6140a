# sway_session.sh -- starts and stops a headless Wayland compositor (sway, with no screen and no
# input device, drawing in software) for the Wayland window tests and benchmarks.
# Sourced: . tests/sway_session.sh, then sway_session_start FOLDER WxH SCALE [COMMAND...]
# shellcheck shell=bash

sway_session_pid=''
sway_session_error=''

# sway_session_start FOLDER WxH SCALE [COMMAND...]: starts sway with its one output
# (HEADLESS-1) of WxH pixels at SCALE, its files in FOLDER (created, and reachable by every
# user), its output in FOLDER/sway.log, and waits until it answers. Every window floats, at
# the size it asks for, with no border; the pointer hides a tenth of a second after it last
# moved, out of the screenshots. sway refuses to run as root: COMMAND runs it as another user
# (setpriv ..., as the test harness's as_unprivileged_user gives it), with a runtime folder of
# its own that only that user may enter. Returns 0 with WAYLAND_DISPLAY,
# XDG_RUNTIME_DIR and SWAYSOCK exported (DISPLAY and SDL_VIDEODRIVER unset, as on a desktop
# with no X server); otherwise non-zero, with sway_session_error saying why on one line: 77
# where sway cannot run here, 1 where it did not answer within 30 s.
sway_session_start() {
    local folder=$1 mode=$2 scale=$3 tool
    local as_user=("${@:4}")
    sway_session_error=''
    for tool in sway swaymsg; do
        if ! command -v "$tool" >/dev/null; then
            sway_session_error="$tool is not installed"
            return 77
        fi
    done
    # The user reaches its files through every folder above them, and makes its runtime
    # folder in FOLDER, which is everybody's to write in, as /tmp is.
    mkdir -p "$folder"
    chmod 1777 "$folder"
    local up=$folder
    while [ "$up" != / ]; do chmod o+x "$up"; up=$(dirname "$up"); done
    rm -rf "$folder/runtime"
    "${as_user[@]}" mkdir -m 700 "$folder/runtime" || {
        sway_session_error="no runtime folder for sway's user in $folder"
        return 1
    }
    cat >"$folder/config" <<CONFIG
output HEADLESS-1 mode $mode scale $scale
default_border none
default_floating_border none
for_window [title=".*"] floating enable
seat * hide_cursor 100
CONFIG
    chmod 644 "$folder/config"
    env -i PATH=/usr/bin:/bin HOME="$folder" XDG_RUNTIME_DIR="$folder/runtime" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        "${as_user[@]}" sway -c "$folder/config" >"$folder/sway.log" 2>&1 &
    sway_session_pid=$!
    export XDG_RUNTIME_DIR=$folder/runtime
    unset DISPLAY SDL_VIDEODRIVER
    local deadline=$((SECONDS + 30)) socket
    while :; do
        socket=$(find "$folder/runtime" -maxdepth 1 -name 'sway-ipc.*.sock' 2>/dev/null | head -n 1)
        if [ -n "$socket" ] && [ -S "$folder/runtime/wayland-1" ] &&
            SWAYSOCK=$socket timeout 10 swaymsg -t get_version >/dev/null 2>&1; then
            break
        fi
        if ! kill -0 "$sway_session_pid" 2>/dev/null; then
            sway_session_error="sway cannot run here: $(tail -n 1 "$folder/sway.log")"
            sway_session_stop
            return 77
        fi
        if [ $SECONDS -ge $deadline ]; then
            sway_session_error="sway did not answer within 30s: $(tail -n 1 "$folder/sway.log")"
            sway_session_stop
            return 1
        fi
        sleep 0.1
    done
    export SWAYSOCK=$socket WAYLAND_DISPLAY=wayland-1
}

# sway_msg ARGUMENT...: swaymsg, given 30 s.
sway_msg() { timeout 30 swaymsg "$@"; }

# sway_session_stop: ends the compositor started above, forcibly after 10 s.
sway_session_stop() {
    local pid=$sway_session_pid
    [ -n "$pid" ] || return 0
    sway_session_pid=''
    kill "$pid" 2>/dev/null
    local deadline=$((SECONDS + 10))
    while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}
