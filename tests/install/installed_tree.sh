#!/usr/bin/env bash
# installed_tree.sh -- `cmake --install --component ostrand` (what the Debian package holds)
# into a temporary prefix gives what a desktop needs and nothing else: both programs, a menu
# entry that desktop-file-validate passes, the icon as a 256 x 256 PNG of the fractal, a
# well-formed manual page for each program with an entry for every flag its --help lists and
# no other, and the program for XScreenSaver with its settings entry.
# Usage: installed_tree.sh CMAKE BUILD_DIR
set -euo pipefail

cmake=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# require_tools TOOL...: these come with scripts/deps test; a missing one fails the test
# rather than let a broken file through unchecked.
for tool in desktop-file-validate mandoc; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps test installs it)"
done

"$cmake" --install "$build" --component ostrand --prefix "$prefix" >"$work/install.log" ||
    fail "cmake --install failed: $(cat "$work/install.log")"

installed=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
expected='./bin/ostrand ./bin/ostrand-capture ./libexec/xscreensaver/ostrand '
expected+='./share/applications/ostrand.desktop '
expected+='./share/icons/hicolor/256x256/apps/ostrand.png ./share/man/man1/ostrand-capture.1 '
expected+='./share/man/man1/ostrand.1 ./share/xscreensaver/config/ostrand.xml '
[ "$installed" = "$expected" ] || fail "installed files differ: $installed"
for program in bin/ostrand bin/ostrand-capture libexec/xscreensaver/ostrand; do
    [ -x "$prefix/$program" ] || fail "$program is not executable"
done

# The screensaver's settings: well-formed, run in the daemon's window, and a slider for the
# frames a second within what --fps takes.
settings=$prefix/share/xscreensaver/config/ostrand.xml
python3 - "$settings" <<'CHECK' || fail "ostrand.xml is not the screensaver's settings entry"
import sys, xml.etree.ElementTree as tree
saver = tree.parse(sys.argv[1]).getroot()
assert saver.tag == "screensaver" and saver.get("name") == "ostrand", saver.attrib
assert [c.get("arg") for c in saver.iter("command")] == ["--root"]
(slider,) = [n for n in saver.iter("number") if n.get("arg") == "--fps %"]
assert 1 <= int(slider.get("low")) <= int(slider.get("default")) <= int(slider.get("high")) <= 1000
assert saver.find("_description").text.strip()
CHECK

desktop=$prefix/share/applications/ostrand.desktop
[ -f "$desktop" ] || fail "no desktop entry at share/applications/ostrand.desktop"
verdict=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $verdict"
[ -z "$verdict" ] || fail "desktop-file-validate has remarks: $verdict"
grep -qx 'Exec=ostrand' "$desktop" || fail "the desktop entry does not start ostrand"
grep -qx 'Icon=ostrand' "$desktop" || fail "the desktop entry does not name the icon"

# An 8-bit RGB PNG of 256 x 256: signature, IHDR, width, height, depth 8, colour type 2.
icon=$prefix/share/icons/hicolor/256x256/apps/ostrand.png
[ -f "$icon" ] || fail "no icon at share/icons/hicolor/256x256/apps/ostrand.png"
header=$(head -c 26 "$icon" | od -An -tx1 | tr -d ' \n')
[ "$header" = 89504e470d0a1a0a0000000d4948445200000100000001000802 ] ||
    fail "the icon is not a 256 x 256 RGB PNG (header $header)"
# A black picture compresses to a few hundred bytes; the fractal takes thousands.
[ "$(stat -c %s "$icon")" -gt 2000 ] || fail "the icon is (nearly) blank"

for page in ostrand ostrand-capture; do
    file=$prefix/share/man/man1/$page.1
    [ -f "$file" ] || fail "no manual page at share/man/man1/$page.1"
    grep -q '^\.TH ' "$file" || fail "$page.1 has no .TH title line"
    grep -A1 '^\.SH NAME$' "$file" | grep -q "^${page//-/\\\\-} \\\\- " ||
        fail "$page.1 has no NAME section naming $page"
    remarks=$(mandoc -T lint "$file" 2>&1) || fail "mandoc -T lint $page.1: $remarks"
    [ -z "$remarks" ] || fail "mandoc -T lint $page.1: $remarks"
done

# The flags --help lists, against the options the manual page gives an entry of their own
# (a tagged paragraph: .TP, then the flag in bold).
for program in ostrand ostrand-capture; do
    listed=$("$prefix/bin/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
    [ -n "$listed" ] || fail "$program --help lists no flags"
    documented=$(awk 'previous == ".TP" && ($1 == ".B" || $1 == ".BI") && $2 ~ /^\\-\\-/ {
                          flag = $2; gsub(/\\-/, "-", flag); print flag
                      }
                      { previous = $1 }' "$prefix/share/man/man1/$program.1" | sort -u)
    [ "$listed" = "$documented" ] ||
        fail "$program.1 and --help differ: $(diff <(echo "$listed") <(echo "$documented") | grep '^[<>]' | tr '\n' ' ')"
done
grep -qx -- --gif <<<"$(timeout 60 "$prefix/bin/ostrand-capture" --help | grep -o -- '--[a-z][a-z-]*')" ||
    fail "ostrand-capture --help lists no --gif"

echo "installed tree: programs, desktop entry, icon and manual pages are in place"
