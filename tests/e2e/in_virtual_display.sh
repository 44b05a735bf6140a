#!/usr/bin/env bash
# in_virtual_display.sh -- runs a test program in a virtual X display of its own, for tests
# that open real windows themselves. Usage: in_virtual_display.sh PROGRAM [ARGUMENT]...
# Exits with the program's code; 77 (skip) where no virtual display can run.
set -uo pipefail

# shellcheck source=display_harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/display_harness.sh" "" ""

require_tools Xvfb
start_virtual_display
"$@"
exit $?
