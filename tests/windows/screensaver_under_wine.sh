#!/usr/bin/env bash
# screensaver_under_wine.sh -- ostrand.scr under Wine in a virtual X display, as Windows and
# Control Panel start it (the slash forms, and the dash forms too): an argument it does not
# know ends it at once with exit 2; /c shows the settings dialog, which refuses a number out
# of range and saves one in range; /s covers the whole screen, the picture centred on its
# monitor, at the pace the settings saved, stays through a nudge of the pointer and ends with
# exit 0 when the pointer moves or another program's window takes activation
# (take_activation.exe); /p fills a window made by preview_parent.exe and ends within a
# second (and Wine's own delay) of that window's end. A screenshot too slow to tell the pace
# skips that check alone.
# Usage: screensaver_under_wine.sh OSTRAND_SCR XWD_PROBE PREVIEW_PARENT_EXE TAKE_ACTIVATION_EXE
#        [SHOT_DIR]. Wine's prefix and WINEDEBUG come from the caller. Exit 77 where no virtual
#        display can run.
set -uo pipefail

preview_parent=$(realpath "$3")
take_activation=$(realpath "$4")
# shellcheck source=wine_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine_harness.sh" "$1" "$2" "${5:-}"
scr=$windows_executable
settings_key='HKCU\Software\Ostrand'

# run_scr ARGUMENTS...: starts the screensaver with ARGUMENTS as the harness's program.
run_scr() {
    through_wine "$@"
    "$ostrand" >"$work/ostrand.out" 2>"$work/ostrand.err" &
    app_pid=$!
}
find_window() {  # find_window TITLE: sets window to the id of the window titled TITLE
    poll 60 "a window titled '$1' is up" sh -c "timeout 30 xdotool search --name '^$1\$' | head -n 1 | grep ."
    window=$(head -n 1 "$work/last_probe")
}
frames_per_second_saved() {
    timeout 60 wine reg query "$settings_key" /v FramesPerSecond 2>/dev/null | tr -d '\r' |
        sed -n 's/.*REG_DWORD *0x\([0-9a-f]*\).*/\1/p'
}

start_virtual_display -screen 0 800x600x24
timeout 60 wine reg delete "$settings_key" /f >/dev/null 2>&1

# ---- Arguments it does not know: exit 2 and one line naming them, no window.
for arguments in '/x' '-x' '--s' '/p' '/p:12ab' '/s /c' '-s -c' '/p 12345'; do
    # shellcheck disable=SC2086
    timeout 60 wine "$scr" $arguments >/dev/null 2>"$work/refused.err"
    status=$?
    [ $status -eq 2 ] || fail "'$arguments' exits $status, not 2"
    [ "$(tr -d '\r' <"$work/refused.err" | grep -c .)" -eq 1 ] ||
        fail "'$arguments' does not say one line: $(cat "$work/refused.err")"
    echo "refused '$arguments': $(tr -d '\r' <"$work/refused.err")"
done
[ -z "$(timeout 30 xdotool search --name 'Ostrand' 2>/dev/null)" ] || fail "a refused start left a window"

# ---- /c: the dialog shows; 0 is refused with a warning and nothing saved; 2 is saved.
run_scr /c
find_window 'Ostrand settings'
shot settings && keep_png settings
focus_window "$window"
xdo type 0  # the number is selected as the dialog opens: this replaces it
xdo key Return
find_window 'Ostrand'
warning=$window
focus_window "$warning"
xdo key Return
poll 30 "the warning is gone" sh -c "! timeout 30 xdotool search --name '^Ostrand\$' | grep -q ."
alive "$app_pid" || fail "the dialog ended on a number out of range"
[ -z "$(frames_per_second_saved)" ] || fail "a number out of range was saved"
find_window 'Ostrand settings'
focus_window "$window"
xdo type 2  # the refused number is selected again
xdo key Return
ends_with "OK in the settings" 0
[ "$(frames_per_second_saved)" = 2 ] ||
    fail "the settings saved '$(frames_per_second_saved)', not 2 frames a second"
echo "the settings dialog saved 2 frames a second"
timeout 60 wineserver -w

# ---- /s: over the whole screen, at the saved pace, ended by moving the pointer.
xdo mousemove 400 300
run_scr /s
find_window 'Ostrand Fractal Test'
window_geometry
[ "$x $y $width $height" = '0 0 800 600' ] ||
    fail "the screensaver's window is not the whole 800 x 600 screen"
echo "the screensaver covers the screen"
# The monitor's 600 pixels down hold the picture 1:1, centred, black beside it.
poll 60 "the picture shows, centred" placed_at screensaver 800 600 100 0 600
keep_png screensaver
# The pace: screenshots as fast as they come, for 3 s; at 2 frames a second the picture
# changes at most about 6 times (the default 60 would change it in nearly every one).
shots=0 changes=0 started=$SECONDS
shot previous
while [ $((SECONDS - started)) -lt 3 ]; do
    shot current
    shots=$((shots + 1))
    cmp -s "$work/previous.xwd" "$work/current.xwd" || changes=$((changes + 1))
    mv "$work/current.xwd" "$work/previous.xwd"
done
elapsed=$((SECONDS - started))
echo "$changes changes in $shots screenshots over ${elapsed} s"
most=$((2 * elapsed + 2))
[ "$changes" -ge 1 ] || fail "the picture did not change in ${elapsed} s"
# Too slow a screenshot cannot tell the pace: that check alone is skipped, the rest go on.
if [ "$shots" -gt $((2 * most)) ]; then
    [ "$changes" -le "$most" ] ||
        fail "$changes changes in ${elapsed} s: not the saved 2 frames a second"
else
    skip_check "the pace: too few screenshots ($shots) in ${elapsed} s to tell it"
fi
# A nudge of a pixel or two is not the user; a move of more than a few is.
xdo mousemove 402 301
sleep 1
alive "$app_pid" || fail "a nudge of the pointer ended the screensaver"
xdo mousemove 440 340
ends_with "moving the pointer" 0
echo "the screensaver ended on the pointer's move"
timeout 60 wineserver -w

# Another program's window taking activation ends it too; started by the dash form, as
# Windows' own screensaver library also takes it.
run_scr -s
find_window 'Ostrand Fractal Test'
sleep 1
alive "$app_pid" || fail "the screensaver ended by itself"
timeout 60 wine "$take_activation" 10 &
taker=$!
ends_with "another window taking activation" 0
wait "$taker"
echo "the screensaver ended when another window took activation"
timeout 60 wineserver -w

# ---- /p: inside a window of preview_parent.exe's, ending with it; a second for the
# screensaver and two for Wine to end a message loop without a window manager.
(cd "$(dirname "$scr")" && timeout 120 wine "$preview_parent" "$(basename "$scr")" 200 150 3) ||
    fail "the preview did not fill its parent or did not end with it"
timeout 60 wine reg delete "$settings_key" /f >/dev/null 2>&1
echo "screensaver under Wine test passed"
