#!/usr/bin/env bash
# wayland_window.sh -- the program on a Wayland desktop with no X server (sway, headless), as
# a person would run it there, on a desktop that also has an X server for older programs (an
# X display named in DISPLAY too). The window opens on Wayland, not X, unless SDL_VIDEODRIVER
# says otherwise; its client area is the described 892 x 866 whatever the screen's scale; at
# scale 2 each picture pixel is a 2 x 2 block of the screen's own pixels;
# a click on the hot spot opens the help panel at either scale; the compositor's close and
# SIGTERM end it with exit code 0; moved to a workspace nobody sees, it makes no frames, and
# shown again it goes on with the next. The full screen at scale 1 and 2 by the rule on the
# screen's pixels (540 in 2 x 2 blocks on 1920 x 1080, 720 in 3 x 3 on 3840 x 2160), placed
# again when the screen changes under it. Screenshots are the output's pixels (grim); clicks
# come from a virtual pointer, as the compositor has no input device.
# Usage: wayland_window.sh OSTRAND XWD_PROBE WAYLAND_POINTER. Exit 77 where sway cannot run.
set -uo pipefail

# shellcheck source=display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/display_harness.sh" "$1" "$2"
# shellcheck source=../sway_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../sway_session.sh"
pointer_program=$3
pointer_pid=''
cleanup_commands+=('exec 3>&- 2>/dev/null; [ -n "$pointer_pid" ] && kill "$pointer_pid" 2>/dev/null'
    'sway_session_stop')

require_tools sway swaymsg grim python3 Xvfb xdotool
start_virtual_display
x_display=$DISPLAY
# The compositor and the program run as one user, as on a desktop, who is not root.
as_unprivileged_user "$work/wayland"
sway_session_start "$work/wayland/sway" 1920x1080 1 "${as_user[@]}" || skip "$sway_session_error"
export DISPLAY=$x_display
frame_log=$work/wayland/home/frames.log

# Shots are the whole output, in its own pixels, for the harness's judges of shots.
shot_format=ppm
shot() { timeout 30 grim -t ppm "$work/$1.ppm" 2>/dev/null; }

# output WxH SCALE: the output's pixels and scale change, as a display's settings do; it is
# desktop_width x desktop_height in the desktop's units.
output() {
    sway_msg output HEADLESS-1 mode "$1" scale "$2" >/dev/null ||
        fail "sway took no output mode $1 at scale $2"
    desktop_width=$((${1%x*} / $2))
    desktop_height=$((${1#*x} / $2))
}
desktop_width=1920
desktop_height=1080

# The pointer, there from the start so that the program finds it: lines go to it on fd 3.
start_pointer() {
    mkfifo "$work/pointer.in"
    "$pointer_program" <"$work/pointer.in" >"$work/pointer.out" 2>&1 &
    pointer_pid=$!
    exec 3>"$work/pointer.in"
    poll 30 "the virtual pointer is ready" grep -q '^ready$' "$work/pointer.out"
}
clicks_sent_beyond() { [ "$(grep -c '^done$' "$work/pointer.out")" -gt "$1" ]; }
# click X Y: a left click at X,Y of the output, in the desktop's units.
click() {
    local sent
    sent=$(grep -c '^done$' "$work/pointer.out")
    printf 'move %d %d %d %d\npress\nrelease\n' "$1" "$2" "$desktop_width" "$desktop_height" >&3
    poll 30 "the click at $1,$2 is sent" clicks_sent_beyond $((sent + 2))
}

# window_rectangle: the program's window as sway places it, "X Y WIDTH HEIGHT" in the
# desktop's units (its client area: windows have no border here).
window_rectangle() {
    sway_msg -t get_tree | python3 -c '
import json, sys
def find(node):
    if node.get("name") == "Ostrand Fractal Test" and node.get("pid"):
        r = node["rect"]
        print(r["x"], r["y"], r["width"], r["height"])
        return True
    return any(find(n) for n in node["nodes"] + node.get("floating_nodes", []))
sys.exit(0 if find(json.load(sys.stdin)) else 1)'
}

# start_program [FLAG]...: runs the program, its frames logged, until sway shows its window.
start_program() {
    rm -f "$frame_log"
    Q_FRAME_LOG=$frame_log "${as_user[@]}" "$copy" "$@" >"$work/ostrand.out" \
        2>"$work/ostrand.err" &
    app_pid=$!
    poll 60 "sway shows the window" window_rectangle
    read -r window_x window_y window_width window_height <"$work/last_probe"
}
frames_made() { if [ -f "$frame_log" ]; then wc -l <"$frame_log"; else echo 0; fi; }
# made_more_than N: the log holds more than N frames (a poll asks it again each time).
made_more_than() { [ "$(frames_made)" -gt "$1" ]; }

# ---- The window at scale 1: the described client area, the picture moving in it.
start_pointer
start_program
[ "$window_width $window_height" = "892 866" ] ||
    fail "the window's client area is ${window_width}x$window_height, not 892x866"
[ "$(grep -c . "$work/ostrand.err")" -eq 0 ] || fail "the program wrote to stderr"
# A pixel inside each edge of the help panel (5% to 95% across, 10% to 95% down).
panel() {
    local scale=$1 x=$((window_x * $1)) y=$((window_y * $1))
    echo $((x + 47 * scale)) $((y + 92 * scale)) $((x + 843 * scale)) $((y + 820 * scale))
}
picture=($window_x $window_y $((window_x + 892)) $((window_y + 866)))
poll 60 "the picture shows in the window" shot_is_lit first "${picture[@]}"
poll 60 "the picture moves" shot_differs_from moved first "${picture[@]}"
click $((window_x + 100)) $((window_y + 50))
poll 60 "a click on the hot spot opens the help panel" shot_is_black help $(panel 1)
# The compositor's close (its close box, a key binding) ends the program.
sway_msg '[title="^Ostrand Fractal Test$"] kill' >/dev/null ||
    fail "sway could not close the window"
ends_with "the compositor's close" 0

# SDL_VIDEODRIVER, where set, still decides: x11 puts the window on the X display.
SDL_VIDEODRIVER=x11 "${as_user[@]}" "$copy" >"$work/ostrand.out" 2>"$work/ostrand.err" &
app_pid=$!
poll 60 "SDL_VIDEODRIVER=x11 puts the window on X" \
    sh -c "timeout 30 xdotool search --name '^$title\$' | grep -q ."
window_rectangle && fail "with SDL_VIDEODRIVER=x11 the window is on Wayland too"
stop_program_with_sigterm

# ---- The window at scale 2: the same client area in the desktop's units, on twice the pixels.
output 3840x2160 2
start_program
[ "$window_width $window_height" = "892 866" ] ||
    fail "at scale 2 the window's client area is ${window_width}x$window_height, not 892x866"
picture=($((2 * window_x)) $((2 * window_y)) $((2 * (window_x + 892))) $((2 * (window_y + 866))))
# in_blocks NAME K X0 Y0 X1 Y1: the shot NAME is lit there, in K x K blocks from X0,Y0.
in_blocks() {
    ! "$probe" black "$work/$1.ppm" "${@:3}" && "$probe" blocks "$work/$1.ppm" "${@:3}" "$2"
}
shot_in_blocks() { shot "$1" && in_blocks "$@"; }
poll 60 "the picture shows at scale 2, in 2 x 2 blocks" shot_in_blocks scale2 2 "${picture[@]}"
"$probe" blocks "$work/scale2.ppm" $((picture[0] + 1)) "${picture[1]}" $((picture[2] - 1)) \
    "${picture[3]}" 2 >/dev/null && fail "the 2 x 2 blocks do not start at the window's corner"

# Unseen: on a workspace nobody looks at, the compositor draws the window no more and the
# program rests; shown again, it goes on with the next frame.
poll 60 "frames are logged" made_more_than 0
sway_msg '[title="^Ostrand Fractal Test$"] move container to workspace 2' >/dev/null ||
    fail "sway could not move the window away"
rests() {
    local before
    before=$(frames_made)
    sleep 1
    [ "$(frames_made)" -eq "$before" ]
}
poll 60 "the program rests while nobody sees its window" rests
hidden_at=$(frames_made)
sleep 2
[ "$(frames_made)" -eq "$hidden_at" ] ||
    fail "$(($(frames_made) - hidden_at)) frames were made while the window was hidden"
sway_msg '[title="^Ostrand Fractal Test$"] move container to workspace 1' >/dev/null ||
    fail "sway could not bring the window back"
poll 60 "frames follow once the window shows again" made_more_than "$hidden_at"
sed -n "$((hidden_at + 1))p" "$frame_log" | grep -q "^$hidden_at " ||
    fail "the frame after the rest is not frame $hidden_at: $(sed -n "$((hidden_at + 1))p" \
        "$frame_log")"
echo "window at scale 2: rested at frame $hidden_at while hidden, then went on"

# A click at scale 2 reaches the hot spot through the blocks.
poll 60 "the window is back at its place" window_rectangle
read -r window_x window_y _ <"$work/last_probe"
click $((window_x + 100)) $((window_y + 50))
poll 60 "a click on the hot spot opens the help panel at scale 2" shot_is_black help2 $(panel 2)
stop_program_with_sigterm

# ---- Full screen at scale 1: 540 at x2 on 1920 x 1080; the screen changes to 1280 x 1024
# under it: the rule's 512 square at x2, 128 pixels in, at once, nothing left of the first.
output 1920x1080 1
start_program --fullscreen
# placed_in_blocks NAME WIDTH HEIGHT LEFT TOP SIDE K: placed_at, the square in K x K blocks.
placed_in_blocks() {
    placed_at "${@:1:6}" && in_blocks "$1" "$7" "$4" "$5" $(($4 + $6)) $(($5 + $6))
}
poll 60 "the picture shows on the full screen in 2 x 2 blocks" \
    placed_in_blocks full1 1920 1080 420 0 1080 2
output 1280x1024 1
poll 60 "the picture is placed again on the changed screen" \
    placed_in_blocks changed 1280 1024 128 0 1024 2
stop_program_with_sigterm

# ---- Full screen at scale 2 on 3840 x 2160: the rule on the screen's pixels, 720 at x3,
# where the desktop's units would give 540 at x2 and 4 x 4 blocks. From scale 2 to 1 the
# screen keeps its pixels and the picture its place, drawn again whole. A click on the hot
# spot (picture 60,30: pixel 1020,90; in units 510,45 at scale 2) opens the help panel.
output 3840x2160 2
start_program --fullscreen
poll 60 "the picture shows on the full screen at scale 2 in 3 x 3 blocks" \
    placed_in_blocks full2 3840 2160 840 0 2160 3
click 510 45
# The panel: picture 29..511 across, 56..511 down, at x3 from 840.
poll 60 "the help panel is up on the full screen" shot_is_black help_full 927 168 2373 1533
stop_program_with_sigterm
start_program --fullscreen
poll 60 "the picture shows on the full screen at scale 2" \
    placed_in_blocks full2_again 3840 2160 840 0 2160 3
output 3840x2160 1
poll 60 "the picture is placed by the rule at scale 1 as at scale 2" \
    placed_in_blocks full2_scale1 3840 2160 840 0 2160 3
stop_program_with_sigterm

echo "Wayland window test passed"
