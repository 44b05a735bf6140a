#!/usr/bin/env bash
# build_against_installed_toolkit.sh -- installs the Q_ toolkit from a build folder into a
# fresh prefix, builds the examples against it with find_package in a fresh build folder, and
# checks that each example's headless frame is its stored picture, and that a headless run
# fails where its program quits before the last frame.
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
timeout 60 "$work/build/font_sampler-headless" --size 640x400 --frames 3 --png "$work/font_sampler.png"
timeout 60 "$work/build/lines_and_views-headless" --size 640x400 --frames 10 --press 100,100@4 \
    --png "$work/lines_and_views.png"
status=0
for example in font_sampler lines_and_views; do
    if ! cmp -s <(pngtopnm "$work/$example.png") <(pngtopnm "$source/examples/$example.png"); then
        echo "FAIL: $example's headless frame differs from examples/$example.png" >&2
        status=1
    fi
done
# A program that closes its window in its third frame step, so that frames 0 to 3 are made: a
# run of more frames than that fails, with one line and no picture; a run of four succeeds.
mkdir -p "$work/quits_early"
cat >"$work/quits_early/CMakeLists.txt" <<PROJECT
cmake_minimum_required(VERSION 3.25)
project(quits_early LANGUAGES CXX)
find_package(q_toolkit REQUIRED)
find_package(PNG REQUIRED)
add_executable(quits_early $source/tests/examples/quits_early.cpp $source/examples/headless.cpp)
target_link_libraries(quits_early PRIVATE q_toolkit::q_toolkit PNG::PNG)
PROJECT
cmake -S "$work/quits_early" -B "$work/quits_early/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_FLAGS="$cxx_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$linker_flags" >/dev/null
cmake --build "$work/quits_early/build" >/dev/null
quit=0
timeout 60 "$work/quits_early/build/quits_early" --size 8x8 --frames 10 --png "$work/quit.png" \
    2>"$work/quit.err" || quit=$?
if [ $quit -ne 1 ] || [ "$(wc -l <"$work/quit.err")" -ne 1 ] ||
    ! grep -q "^headless: the program quit at frame 4 with code 0$" "$work/quit.err" ||
    [ -e "$work/quit.png" ]; then
    echo "FAIL: a program that quit early gave exit $quit and: $(cat "$work/quit.err")" >&2
    status=1
fi
timeout 60 "$work/quits_early/build/quits_early" --size 8x8 --frames 4 --png "$work/quit.png" ||
    { echo "FAIL: a run that ends before the program quits failed" >&2; status=1; }

# A bad setting of the run: exit 2 with one line naming it, and no picture.
refused=0
timeout 60 "$work/build/lines_and_views-headless" --size 0x5 --png "$work/refused.png" 2>"$work/refused.err" ||
    refused=$?
if [ $refused -ne 2 ] || [ "$(wc -l <"$work/refused.err")" -ne 1 ] ||
    ! grep -q "^headless: bad --size '0x5': width and height must be 1\.\.2048" "$work/refused.err" ||
    [ -e "$work/refused.png" ]; then
    echo "FAIL: a bad --size gave exit $refused and: $(cat "$work/refused.err")" >&2
    status=1
fi
[ $status -eq 0 ] && echo "examples built against the installed toolkit draw their pictures"
exit $status
