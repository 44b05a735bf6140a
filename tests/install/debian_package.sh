#!/usr/bin/env bash
# debian_package.sh -- the .deb that cpack makes installs with apt, declares a package for
# every library the programs are linked with, runs (the installed ostrand-capture writes a
# PNG and a GIF), is found by man and by AppStream's own client, and is removed again. It changes the machine's installed packages, so it
# needs root and leaves alone a machine that has an ostrand package already.
# Usage: debian_package.sh CPACK BUILD_DIR. Exits 77 (skip) where it cannot run.
set -euo pipefail

cpack=$1
build=$2
# One test at a time changes the machine's shared folders, whichever checkout it runs from.
exec 9>/tmp/ostrand-system-files.lock
flock -w 900 9 || { echo "SKIP: another test held the system files for 15 minutes"; exit 77; }
work=$(mktemp -d)
installed=''

cleanup() {
    if [ -n "$installed" ]; then
        apt-get purge -y -qq -o DPkg::Lock::Timeout=300 ostrand >>"$work/apt.log" 2>&1 ||
            echo "debian_package.sh: could not remove the package again" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT

skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# check_png FILE WIDTH HEIGHT: an 8-bit RGB PNG of that size, by its header.
check_png() {
    local expected
    expected=89504e470d0a1a0a0000000d49484452$(printf '%08x%08x' "$2" "$3")0802
    [ "$(head -c 26 "$1" | od -An -tx1 | tr -d ' \n')" = "$expected" ] ||
        fail "$1 is not a $2 x $3 RGB PNG"
}

# owner FILE: the package that installed FILE; /lib and /usr/lib are the same folder on a
# merged /usr, but dpkg knows each file under one of them only.
owner() {
    local path=$1
    { dpkg-query -S "$path" || dpkg-query -S "/usr$path" || dpkg-query -S "${path#/usr}"; } \
        2>/dev/null | head -n 1 | cut -d: -f1
}

[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
for tool in apt-get dpkg-query dpkg-deb readelf ldd; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
if dpkg-query -W -f='${Status}' ostrand 2>/dev/null | grep -q 'install ok installed'; then
    skip "a package named ostrand is installed already; it is left as it is"
fi

"$cpack" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 20 "$work/cpack.log")"
debs=("$work"/ostrand_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "cpack made no single ostrand_*.deb"; fi
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
# The package names alone, one a line.
depended_on=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for package in libsdl2-2.0-0 libpng16-16 libhwy1 libgif7; do
    grep -qxF "$package" <<<"$depended_on" || fail "Depends lacks $package: $depends"
done

installed=yes
apt-get install -y -o DPkg::Lock::Timeout=300 "$deb" >"$work/apt.log" 2>&1 ||
    fail "apt-get install failed: $(tail -n 20 "$work/apt.log")"

[ "$(command -v ostrand-capture)" = /usr/bin/ostrand-capture ] ||
    fail "ostrand-capture on the PATH is not the installed one: $(command -v ostrand-capture)"
for file in /usr/bin/ostrand /usr/share/applications/ostrand.desktop \
    /usr/share/icons/hicolor/256x256/apps/ostrand.png /usr/libexec/xscreensaver/ostrand \
    /usr/share/xscreensaver/config/ostrand.xml \
    /usr/share/metainfo/org.example.ostrand.metainfo.xml /usr/share/doc/ostrand/copyright \
    /usr/share/doc/ostrand/changelog.gz; do
    [ -f "$file" ] || fail "the package did not install $file"
done
# Where XScreenSaver runs it, the program runs (and takes the daemon's flag).
/usr/libexec/xscreensaver/ostrand --help | grep -q -- '--root' ||
    fail "/usr/libexec/xscreensaver/ostrand does not run"

for page in ostrand ostrand-capture; do
    [ "$(man -w "$page" 2>/dev/null)" = "/usr/share/man/man1/$page.1.gz" ] ||
        fail "man does not find the page of $page"
done

# What a software centre lists: AppStream's client, with its cache made anew, finds the
# program by its id, with its name, its summary and this release.
timeout 300 appstreamcli refresh-cache --force >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli refresh-cache failed: $(tail -n 5 "$work/appstream.log")"
listing=$(timeout 60 appstreamcli get --details org.example.ostrand 2>&1) ||
    fail "AppStream does not list org.example.ostrand: $listing"
echo "AppStream lists it:"
sed -n '1,5s/^/    /p' <<<"$listing"
for line in 'Identifier: org.example.ostrand' 'Name: Ostrand' 'Summary: A Mandelbrot'; do
    grep -q "^$line" <<<"$listing" || fail "AppStream's listing lacks '$line': $listing"
done
timeout 60 appstreamcli dump org.example.ostrand 2>&1 |
    grep -q "<release [^>]*version=\"$(dpkg-deb -f "$deb" Version)\"" ||
    fail "AppStream's entry does not name this release"

# Every library either program needs comes from a package the .deb depends on.
for program in /usr/bin/ostrand /usr/bin/ostrand-capture; do
    for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(ldd "$program" | awk -v name="$soname" '$1 == name && $3 ~ /^\// { print $3 }')
        [ -n "$path" ] || fail "$program: $soname is not found"
        package=$(owner "$path")
        [ -n "$package" ] || fail "$program: no package owns $path"
        grep -qxF "$package" <<<"$depended_on" ||
            fail "$program needs $soname from $package, which Depends does not name: $depends"
    done
done

cd "$work"
timeout 120 ostrand-capture --frames 3 --png "$work/last.png" || fail "the installed ostrand-capture failed"
check_png "$work/last.png" 892 866
timeout 120 ostrand-capture --size 64x48 --frames 3 --gif "$work/clip.gif" ||
    fail "the installed ostrand-capture could not write a GIF"
[ "$(head -c 6 "$work/clip.gif")" = GIF89a ] || fail "clip.gif is not a GIF89a file"

apt-get purge -y -o DPkg::Lock::Timeout=300 ostrand >>"$work/apt.log" 2>&1 ||
    fail "apt-get purge failed: $(tail -n 20 "$work/apt.log")"
installed=''
! dpkg-query -W -f='${Status}' ostrand 2>/dev/null | grep -q 'install ok installed' ||
    fail "the package is still installed after apt-get purge"
[ ! -e /usr/bin/ostrand-capture ] || fail "/usr/bin/ostrand-capture is still there after removal"
[ ! -e /usr/libexec/xscreensaver/ostrand ] ||
    fail "/usr/libexec/xscreensaver/ostrand is still there after removal"

echo "Debian package: installed with apt, ran, removed"
