#!/usr/bin/env bash
# packaged_pictures.sh -- the capture tool built with Debian's flags draws release's pictures:
# the same PNG files and the same coefficients, byte for byte, frame by frame, for runs that
# take the vectorised and the one-cell-at-a-time evaluation, open and close the help screen,
# and start from a clock past 32 bits.
# Usage: packaged_pictures.sh PACKAGED_CAPTURE RELEASE_CAPTURE
set -euo pipefail

packaged=$1
release=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -x "$release" ] || fail "no release ostrand-capture at $release (cmake --build --preset release)"

runs=(
    "--size 892x866 --frames 30 --clock 1234 --press 100,50@10 --release 100,50@10 --press 140,762@20 --release 140,762@20"
    "--size 301x207 --frames 60 --clock 18446744073709551615"
    "--size 160x120 --frames 40 --clock 42 --evaluation scalar"
)
for ((i = 0; i < ${#runs[@]}; ++i)); do
    for side in packaged release; do
        mkdir -p "$work/$i/$side"
        # shellcheck disable=SC2086
        (cd "$work/$i/$side" && timeout 300 "${!side}" ${runs[$i]} --dir frames --every 5 \
            --png last.png --state state.csv) || fail "$side: ostrand-capture ${runs[$i]} failed"
    done
    diff -r "$work/$i/packaged" "$work/$i/release" >/dev/null ||
        fail "ostrand-capture ${runs[$i]}: the packaged build's files differ from release's"
    echo "ostrand-capture ${runs[$i]}: $(ls "$work/$i/release/frames" | wc -l) frames, the last" \
        "picture and the coefficients, byte for byte release's"
done
