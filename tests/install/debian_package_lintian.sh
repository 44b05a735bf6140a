#!/usr/bin/env bash
# debian_package_lintian.sh -- lintian passes the .deb that cpack makes: no error, no warning,
# and no hardening-* tag at any level (lintian rates those as information only, but the package
# is built to have every hardening feature: fortify, stack protector, relro, bind-now, PIE).
# The package's overrides, if it ever has any, must each give its reason.
# Usage: debian_package_lintian.sh CPACK BUILD_DIR
set -euo pipefail

cpack=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

command -v lintian >/dev/null || fail "lintian is not installed (scripts/deps test installs it)"

"$cpack" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 20 "$work/cpack.log")"
debs=("$work"/ostrand_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "cpack made no single ostrand_*.deb"; fi

# Every tag, the informational ones too; lintian itself fails on errors and warnings.
status=0
timeout 300 lintian -I --fail-on error,warning "${debs[0]}" >"$work/lintian.log" 2>&1 || status=$?
cat "$work/lintian.log"
[ $status -eq 0 ] || fail "lintian found errors or warnings (exit $status)"
! grep -E '^[EWIPX]: .*hardening-' "$work/lintian.log" || fail "lintian misses hardening features"

# An override hides a tag: each one must say why, on the comment line above it.
overrides=$(dpkg-deb --fsys-tarfile "${debs[0]}" | tar -xO ./usr/share/lintian/overrides/ostrand \
    2>/dev/null || true)
if [ -n "$overrides" ]; then
    awk 'previous !~ /^#/ && $0 !~ /^#/ && NF { bad = 1; print "no reason given for: " $0 }
         { previous = $0 } END { exit bad }' <<<"$overrides" || fail "an override without its reason"
fi

echo "lintian: $(basename "${debs[0]}") has no error, no warning and no hardening tag"
