#!/usr/bin/env bash
# in_wayland_session.sh -- runs a test program on a headless Wayland compositor of its own
# (sway, tests/sway_session.sh) with one 320 x 240 output at scale 1, for tests that open
# real windows on Wayland themselves.
# Usage: in_wayland_session.sh PROGRAM [ARGUMENT]...
# Exits with the program's code; 77 (skip) where sway cannot run here.
set -uo pipefail

# shellcheck source=display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/display_harness.sh" "$1" ""
# shellcheck source=../sway_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../sway_session.sh"
cleanup_commands+=('sway_session_stop')

require_tools sway swaymsg grim
as_unprivileged_user "$work/wayland"
sway_session_start "$work/wayland/sway" 320x240 1 "${as_user[@]}" || skip "$sway_session_error"
"$@"
exit $?
