#!/usr/bin/env bash
# screensaver_settings_dialog.sh -- the program in XScreenSaver's own settings dialog, as a
# user opens it: with the program listed in ~/.xscreensaver ("ostrand --root", the only one,
# selected) and its settings file beside the other screensavers', xscreensaver-settings opens
# on it and previews it at once, running that line with --window-id added for its preview
# pane. The picture shows in the pane, centred by the rule with black around it, and the
# program still runs 5 s later (a preview that ends within about two seconds counts as
# failed). No daemon runs, so the dialog also asks whether to start one; the question stays.
# The dialog runs as an unprivileged user (nobody, through setpriv, when the test runs as
# root), with the program copied where that user can reach it and on that user's PATH.
# Usage: screensaver_settings_dialog.sh OSTRAND XWD_PROBE SETTINGS_XML. Exit 77 where this
# cannot run here (no virtual display, no dialog, or not root to put the settings file where
# the dialog reads it).
set -uo pipefail

settings_xml=$3
# shellcheck source=display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/display_harness.sh" "$1" "$2"

require_tools Xvfb xwd xwininfo xdotool xscreensaver-settings
config_dir=/usr/share/xscreensaver/config
[ -d "$config_dir" ] || skip "XScreenSaver's settings files are not in $config_dir"
# One test at a time changes the machine's shared folders (the .deb's test installs the same
# file), whichever checkout it runs from.
exec 9>/tmp/ostrand-system-files.lock
flock -w 900 9 || skip "another test held the system files for 15 minutes"
installed_xml=$config_dir/$(basename "$settings_xml")
put_xml=''
if [ ! -e "$installed_xml" ]; then
    [ "$(id -u)" -eq 0 ] || skip "only root can put the settings file in $config_dir"
    cp "$settings_xml" "$installed_xml" && chmod 644 "$installed_xml" && put_xml=$installed_xml
fi
dialog_pid=''
stop_dialog() {
    [ -n "$dialog_pid" ] && kill "$dialog_pid" 2>/dev/null && wait "$dialog_pid" 2>/dev/null
    dialog_pid=''
    [ -n "${pane_id:-}" ] && pkill -if -- "--root --window-id $pane_id\$" 2>/dev/null
    [ -n "$put_xml" ] && rm -f "$put_xml"
    put_xml=''
}
cleanup_commands+=(stop_dialog)

# The user the dialog runs as, a home of that user's and a copy of the program it can reach.
shared=$work/dialog
as_unprivileged_user "$shared"
# The program alone, selected, listed as the README says.
cat >"$shared/home/.xscreensaver" <<SETTINGS
mode: one
selected: 0
lock: False
splash: False
programs: ostrand --root \\n
SETTINGS
[ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$shared/home"

virtual_screen=1600x1200
start_virtual_display

env HOME="$shared/home" PATH="$shared/bin:$PATH" "${as_user[@]}" \
    xscreensaver-settings >"$work/ostrand.err" 2>&1 &
dialog_pid=$!
poll 60 "the dialog shows its preview pane" \
    sh -c "timeout 30 xdotool search --name '^XScreenSaver Settings Preview\$' | head -n 1 | grep ."
window=$(head -n 1 "$work/last_probe")
# Without a daemon the dialog asks whether to start one, in a box over the middle of the
# screen and so over the pane: moved aside, so that the pane's shots show the pane.
poll 60 "the dialog asks about the daemon" \
    sh -c "timeout 30 xdotool search --name '^Warning\$' | head -n 1 | grep ."
xdo windowmove "$(head -n 1 "$work/last_probe")" 0 900
# The dialog names the pane in hexadecimal, of whichever case.
pane_id=$(printf '0x%x' "$window")
program_runs() { pgrep -if -- "^(ostrand|$copy) --root --window-id $pane_id\$" >/dev/null; }
poll 60 "the dialog runs the program in its preview pane" program_runs

# The pane's size, and the picture's square in it by the rule.
geometry=$(timeout 30 xwininfo -id "$window") || fail "xwininfo could not read the preview pane"
width=$(sed -n 's/^ *Width: //p' <<<"$geometry")
height=$(sed -n 's/^ *Height: //p' <<<"$geometry")
side=$((width < height ? width : height))
left=$(((width - side) / 2))
top=$(((height - side) / 2))
square=("$left" "$top" $((left + side)) $((top + side)))
poll 60 "the picture shows in the pane's centred square" shot_is_lit preview "${square[@]}"
poll 60 "the picture moves" shot_differs_from preview_moved preview "${square[@]}"
if [ "$left" -gt 0 ]; then
    "$probe" black "$work/preview_moved.xwd" 0 0 "$left" "$height" >/dev/null &&
        "$probe" black "$work/preview_moved.xwd" $((left + side)) 0 "$width" "$height" \
            >/dev/null || fail "the pane is not black beside the picture's square"
fi

sleep 5
program_runs || fail "the preview ended within 5 s: $(tail -n 3 "$work/ostrand.err")"
grep -q "cannot go with" "$work/ostrand.err" && fail "the program refused the dialog's line"
echo "screensaver settings dialog test passed"
