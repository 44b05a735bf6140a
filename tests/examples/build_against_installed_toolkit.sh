#!/usr/bin/env bash
# build_against_installed_toolkit.sh -- installs the Q_ toolkit from a build folder into a
# fresh prefix, builds the examples against it with find_package in a fresh build folder, and
# checks that each example's headless frame is its stored picture.
# Usage: build_against_installed_toolkit.sh BUILD_DIR SOURCE_DIR [CXX_FLAGS [LINKER_FLAGS]]
set -euo pipefail
build=$1 source=$2 cxx_flags=${3:-} linker_flags=${4:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" --component q_toolkit >/dev/null
cmake -S "$source/examples" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_FLAGS="$cxx_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$linker_flags" >/dev/null
cmake --build "$work/build" >/dev/null

# The pictures in examples/ were made by these same runs.
"$work/build/font_sampler-headless" --size 640x400 --frames 3 --png "$work/font_sampler.png"
"$work/build/lines_and_views-headless" --size 640x400 --frames 10 --press 100,100@4 \
    --png "$work/lines_and_views.png"
status=0
for example in font_sampler lines_and_views; do
    if ! cmp -s <(pngtopnm "$work/$example.png") <(pngtopnm "$source/examples/$example.png"); then
        echo "FAIL: $example's headless frame differs from examples/$example.png" >&2
        status=1
    fi
done
# A bad setting of the run: exit 2 with one line naming it, and no picture.
refused=0
"$work/build/lines_and_views-headless" --size 0x5 --png "$work/refused.png" 2>"$work/refused.err" ||
    refused=$?
if [ $refused -ne 2 ] || [ "$(wc -l <"$work/refused.err")" -ne 1 ] ||
    ! grep -q "^headless: bad --size '0x5': width and height must be 1\.\.2048" "$work/refused.err" ||
    [ -e "$work/refused.png" ]; then
    echo "FAIL: a bad --size gave exit $refused and: $(cat "$work/refused.err")" >&2
    status=1
fi
[ $status -eq 0 ] && echo "examples built against the installed toolkit draw their pictures"
exit $status
