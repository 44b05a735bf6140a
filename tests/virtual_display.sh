# virtual_display.sh -- starts and stops a virtual X display (Xvfb) for every script and test
# that needs one: the window tests, the Windows stage under Wine and the window benchmark.
# Sourced: . tests/virtual_display.sh, then virtual_display_start LOG [XVFB ARGUMENT]...
# shellcheck shell=bash

virtual_display_pid=''
virtual_display_error=''

# virtual_display_alive PID: the process runs (an exited child not yet waited for counts as gone).
virtual_display_alive() {
    local state
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
    [ -n "$state" ] && [ "$state" != Z ]
}

# virtual_display_start LOG [XVFB ARGUMENT]...: starts Xvfb, its output in LOG, and waits
# until it accepts a client. The server picks a free display number and hands it on
# (-displayfd), listens on no TCP port, and never resets: by default it resets whenever its
# last client leaves (a probe, a screenshot) and cuts off a client connecting meanwhile. The
# screen is 2048 x 2048 x 24 unless the arguments give -screen. Returns 0 with DISPLAY
# exported (SDL_VIDEODRIVER=x11, WAYLAND_DISPLAY unset); otherwise non-zero, with
# virtual_display_error saying why on one line and the server's log on stderr: 77 where no
# virtual display can run here, 1 where the server did not accept a client within
# VIRTUAL_DISPLAY_SECONDS (default 30).
virtual_display_start() {
    local log=$1
    shift
    local seconds=${VIRTUAL_DISPLAY_SECONDS:-30} screen=(-screen 0 2048x2048x24) argument
    for argument in "$@"; do [ "$argument" = -screen ] && screen=(); done
    virtual_display_error=''
    local tool
    for tool in Xvfb xdpyinfo; do
        if ! command -v "$tool" >/dev/null; then
            virtual_display_error="$tool is not installed"
            return 77
        fi
    done
    local number_file=$log.display
    : >"$number_file"
    Xvfb -displayfd 3 "${screen[@]}" -nolisten tcp -noreset "$@" 3>"$number_file" \
        >"$log" 2>&1 &
    virtual_display_pid=$!
    local deadline=$((SECONDS + seconds)) number=''
    while :; do
        number=$(head -n 1 "$number_file" 2>/dev/null)
        if [[ $number =~ ^[0-9]+$ ]] &&
            DISPLAY=":$number" timeout 10 xdpyinfo >/dev/null 2>&1; then
            break
        fi
        if ! virtual_display_alive "$virtual_display_pid"; then
            virtual_display_error="Xvfb cannot run here: $(grep -v '^(EE) *$' "$log" | tail -n 1)"
            { echo "$virtual_display_error; Xvfb's log:"; tail -n 30 "$log"; } >&2
            virtual_display_stop
            return 77
        fi
        if [ $SECONDS -ge $deadline ]; then
            virtual_display_error="the virtual display accepted no client within ${seconds}s"
            { echo "$virtual_display_error; Xvfb's log:"; tail -n 30 "$log"; } >&2
            virtual_display_stop
            return 1
        fi
        sleep 0.1
    done
    export DISPLAY=":$number"
    export SDL_VIDEODRIVER=x11
    unset WAYLAND_DISPLAY
}

# virtual_display_stop: ends the server started above, forcibly after 10 s.
virtual_display_stop() {
    local pid=$virtual_display_pid
    [ -n "$pid" ] || return 0
    virtual_display_pid=''
    kill "$pid" 2>/dev/null
    local deadline=$((SECONDS + 10))
    while virtual_display_alive "$pid" && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}
