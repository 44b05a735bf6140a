#!/usr/bin/env bash
# screensaver_daemon.sh -- the program under Debian's XScreenSaver daemon, end to end: the
# daemon is told to blank the screen, starts the program in its window (--root), and the
# picture shows in the centred square of a 1920 x 1080 screen; told to stop, it ends the
# program, which exits 0 (a small wrapper on the daemon's programs: line writes down how the
# program ended). The daemon starts no programs as root, so it runs as an unprivileged user
# (nobody, through setpriv, when the test runs as root), with the program copied where that
# user can reach it: the build folder may sit where only root can enter.
# Usage: screensaver_daemon.sh OSTRAND XWD_PROBE. Exit 77 where this cannot run here.
set -uo pipefail

# shellcheck source=display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/display_harness.sh" "$@"

require_tools Xvfb xwd xscreensaver xscreensaver-command
daemon_pid=''
stop_daemon() {
    [ -n "$daemon_pid" ] && kill "$daemon_pid" 2>/dev/null && wait "$daemon_pid" 2>/dev/null
    daemon_pid=''
}
trap 'stop_daemon; cleanup' EXIT

# The user the daemon runs as, and a home and a copy of the program that user can reach.
shared=$work/saver
as_unprivileged_user "$shared"
# The daemon ends its program with SIGTERM; the wrapper hands the signal on and writes down
# the program's exit code.
status_file=$shared/home/exit_status
wrapper=$shared/ostrand-wrapper
cat >"$wrapper" <<WRAPPER
#!/bin/sh
"$copy" "\$@" &
child=\$!
signalled=''
trap 'signalled=1; kill -TERM \$child' TERM INT
wait \$child
status=\$?
# A trapped signal ends the first wait early: the program's own end is waited for again.
[ -n "\$signalled" ] && { wait \$child; status=\$?; }
echo \$status >"$status_file"
WRAPPER
chmod 755 "$wrapper"
# One program, no fading, no locking, no splash: the daemon blanks straight into it.
cat >"$shared/home/.xscreensaver" <<SETTINGS
mode: one
selected: 0
timeout: 1:00:00
lock: False
splash: False
fade: False
unfade: False
programs: $wrapper --root \\n
SETTINGS
[ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$shared/home"

virtual_screen=1920x1080
start_virtual_display
window=$(timeout 30 xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')

saver() { HOME=$shared/home "${as_user[@]}" "$@"; }
# The daemon itself is the child (env and setpriv hand their process on), so that the test
# ends the daemon it started.
env HOME="$shared/home" "${as_user[@]}" xscreensaver -no-splash -verbose \
    >"$work/ostrand.err" 2>&1 &
daemon_pid=$!
poll 60 "the daemon answers" timeout 10 env HOME="$shared/home" "${as_user[@]}" \
    xscreensaver-command -version
program_runs() { pgrep -f -- "^$copy --root" >/dev/null; }
program_runs && fail "the program runs before the screen is blanked"

saver timeout 10 xscreensaver-command -activate >/dev/null || fail "the daemon took no -activate"
poll 60 "the daemon starts the program" program_runs
poll 60 "the picture shows in the centred square" shot_is_lit saver 420 0 1500 1080
poll 60 "the picture moves" shot_differs_from saver_moved saver 420 0 1500 1080
"$probe" black "$work/saver_moved.xwd" 0 0 420 1080 >/dev/null ||
    fail "the screen is not black beside the picture's square"

saver timeout 10 xscreensaver-command -deactivate >/dev/null ||
    fail "the daemon took no -deactivate"
poll 60 "the program has ended" bash -c "! pgrep -f -- '^$copy --root'"
grep -q "killing pid" "$work/ostrand.err" || fail "the daemon did not say it ended the program"
poll 30 "the wrapper wrote down the program's exit code" test -s "$status_file"
[ "$(cat "$status_file")" = 0 ] ||
    fail "the program ended with exit code $(cat "$status_file"), not 0, when the daemon ended it"
# The process the test started is the daemon itself, so ending it ends the daemon.
[ "$(cat "/proc/$daemon_pid/comm" 2>/dev/null)" = xscreensaver ] ||
    fail "the test's child is not the daemon but $(cat "/proc/$daemon_pid/comm" 2>/dev/null)"
stop_daemon

echo "screensaver daemon test passed"
