#!/usr/bin/env bash
# tests/web/run_web_tests.sh -- the browser page's stage of scripts/test: installs what it
# needs, builds the page (web preset) and the Linux capture tool that it is compared with,
# drives the page in Debian's chromium headless (tests/web/page_tests.mjs: the page, and the page
# as an installable app that runs offline) and measures how many frames per second it makes. The page's screenshot is left in build/web-tests/.
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS

scripts/deps web
echo "== web build"
# The Linux capture tool first: it draws the page's icons, and the pictures it is compared with.
cmake --preset release >/dev/null
cmake --build --preset release --target ostrand-capture
cmake --preset web >/dev/null
cmake --build --preset web

echo "== web test packages (npm ci)"
(cd tests/web && timeout 600 npm ci --no-audit --no-fund --loglevel=error)

out=build/web-tests
rm -rf "$out"
mkdir -p "$out"
echo "== web tests (headless chromium)"
# timeout ends node; the browser ends with it.
OSTRAND_WEB_DIR=build/web OSTRAND_CAPTURE=build/release/tools/ostrand-capture \
    OSTRAND_WEB_TEST_OUT="$out" timeout 900 node --test tests/web/page_tests.mjs
timeout 600 node tests/web/frame_rate.mjs build/web
echo "web stage: $((SECONDS - started)) s (screenshot: $out/page.png)"
