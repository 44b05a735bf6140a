#!/usr/bin/env bash
# in_virtual_display.sh -- runs a test program in a virtual X display of its own, for tests
# that open real windows themselves.
# Usage: in_virtual_display.sh [--without-shared-memory] PROGRAM [ARGUMENT]...
# --without-shared-memory: the display offers no shared-memory images (MIT-SHM), as a remote
# display does not. Exits with the program's code; 77 (skip) where no virtual display can run.
set -uo pipefail

# shellcheck source=display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/display_harness.sh" "" ""

xvfb_arguments=()
if [ "${1:-}" = --without-shared-memory ]; then
    xvfb_arguments=(-extension MIT-SHM)
    shift
fi
require_tools Xvfb
start_virtual_display "${xvfb_arguments[@]}"
"$@"
exit $?
