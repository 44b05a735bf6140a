#!/usr/bin/env bash
# installed_tree.sh -- `cmake --install --component ostrand` (what the Debian package holds)
# into a temporary prefix gives what a desktop needs and nothing else: both programs, which
# tell their version, a menu entry that desktop-file-validate passes, the icon as a 256 x 256
# PNG of the fractal, a well-formed compressed manual page for each program with an entry for
# every flag its --help lists and no other, the program for XScreenSaver with its settings
# entry, AppStream metainfo that appstreamcli passes, and Debian's copyright file and changelog.
# Usage: installed_tree.sh CMAKE BUILD_DIR VERSION RELEASE_DATE
set -euo pipefail

cmake=$1
build=$2
version=$3
release_date=$4
id=org.example.ostrand
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# require_tools TOOL...: these come with scripts/deps test; a missing one fails the test
# rather than let a broken file through unchecked.
for tool in desktop-file-validate mandoc appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps test installs it)"
done

"$cmake" --install "$build" --component ostrand --prefix "$prefix" >"$work/install.log" ||
    fail "cmake --install failed: $(cat "$work/install.log")"

installed=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
expected='./bin/ostrand ./bin/ostrand-capture ./libexec/xscreensaver/ostrand '
expected+='./share/applications/ostrand.desktop ./share/doc/ostrand/changelog.gz '
expected+='./share/doc/ostrand/copyright '
expected+='./share/icons/hicolor/256x256/apps/ostrand.png ./share/man/man1/ostrand-capture.1.gz '
expected+="./share/man/man1/ostrand.1.gz ./share/metainfo/$id.metainfo.xml "
expected+='./share/xscreensaver/config/ostrand.xml '
[ "$installed" = "$expected" ] || fail "installed files differ: $installed"
for program in bin/ostrand bin/ostrand-capture libexec/xscreensaver/ostrand; do
    [ -x "$prefix/$program" ] || fail "$program is not executable"
    name=$(basename "$program")
    [ "$(timeout 60 "$prefix/$program" --version)" = "$name $version" ] ||
        fail "$program --version does not say '$name $version'"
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

# Manual pages, compressed as Debian installs them.
for page in ostrand ostrand-capture; do
    file=$prefix/share/man/man1/$page.1.gz
    gzip -t "$file" 2>/dev/null || fail "share/man/man1/$page.1.gz is not a gzip file"
    zcat "$file" | grep -q "^\.TH .* \"ostrand $version\"" ||
        fail "$page.1 has no .TH title line for version $version"
    zcat "$file" | grep -A1 '^\.SH NAME$' | grep -q "^${page//-/\\\\-} \\\\- " ||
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
                      { previous = $1 }' <(zcat "$prefix/share/man/man1/$program.1.gz") | sort -u)
    [ "$listed" = "$documented" ] ||
        fail "$program.1 and --help differ: $(diff <(echo "$listed") <(echo "$documented") | grep '^[<>]' | tr '\n' ' ')"
done
grep -qx -- --gif <<<"$(timeout 60 "$prefix/bin/ostrand-capture" --help | grep -o -- '--[a-z][a-z-]*')" ||
    fail "ostrand-capture --help lists no --gif"

# AppStream: the validator passes the metainfo with no error and no warning (nor anything
# else), and it names the menu entry, the version and its date.
metainfo=$prefix/share/metainfo/$id.metainfo.xml
verdict=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) ||
    fail "appstreamcli validate: $verdict"
grep -qE '^[EWIP]: ' <<<"$verdict" && fail "appstreamcli validate has remarks: $verdict"
python3 - "$metainfo" "$id" "$version" "$release_date" "$prefix/share/applications" <<'CHECK' ||
import os, sys, xml.etree.ElementTree as tree
metainfo, id, version, date, applications = sys.argv[1:]
component = tree.parse(metainfo).getroot()
assert component.get("type") == "desktop-application", component.attrib
assert component.findtext("id") == id, component.findtext("id")
(launchable,) = component.iter("launchable")
assert launchable.get("type") == "desktop-id"
assert os.path.isfile(os.path.join(applications, launchable.text)), launchable.text
assert component.findtext("project_license") == "Zlib"
assert component.findtext("metadata_license")
assert component.find("content_rating") is not None
releases = [(r.get("version"), r.get("date")) for r in component.iter("release")]
assert releases[0] == (version, date), releases
CHECK
    fail "the metainfo does not describe this release and its menu entry"

# Debian's copyright file, machine-readable: the format's header, the licence of everything
# but Highway's headers, with LICENSE's own text, and Highway's.
copyright=$prefix/share/doc/ostrand/copyright
python3 - "$copyright" "$(dirname "$0")/../../LICENSE" <<'CHECK' ||
import sys
text, licence = open(sys.argv[1]).read(), open(sys.argv[2]).read()
paragraphs = [{"body": p} | dict(line.split(": ", 1) for line in p.splitlines()
                                 if line[:1] not in " \t" and ": " in line)
              for p in text.strip().split("\n\n")]
assert paragraphs[0]["Format"] == "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
files = {p["Files"]: p["License"] for p in paragraphs if "Files" in p}
assert files == {"*": "Zlib", "hwy/*": "Apache-2.0"}, files
licences = {p["License"].split("\n")[0]: p["body"] for p in paragraphs[1:] if "Files" not in p}
assert set(licences) == {"Zlib", "Apache-2.0"}, licences.keys()
body = [line[1:] if line != " ." else "" for line in licences["Zlib"].splitlines()[1:]]
assert "\n".join(body).strip() == licence.strip(), "the Zlib text is not LICENSE's"
CHECK
    fail "the copyright file is not as Debian's format wants it"

# The changelog: gzip, its entry for this version, signed with an address and the release's day.
changelog=$prefix/share/doc/ostrand/changelog.gz
gzip -t "$changelog" 2>/dev/null || fail "changelog.gz is not a gzip file"
zcat "$changelog" | head -n 1 | grep -qx "ostrand ($version) unstable; urgency=medium" ||
    fail "the changelog does not open with version $version"
signed="^ -- .+ <[^@ ]+@[^@ ]+\.[a-z]+>  [A-Z][a-z]{2}, $(date -u -d "$release_date" '+%d %b %Y') "
zcat "$changelog" | grep -qE "$signed" ||
    fail "the changelog's entry is not signed with an address on $release_date"

echo "installed tree: programs, desktop entry, icon, manual pages, metainfo, copyright and" \
    "changelog are in place"
