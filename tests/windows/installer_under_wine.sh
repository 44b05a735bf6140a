#!/usr/bin/env bash
# installer_under_wine.sh -- the Windows installer run silently under Wine, as an
# administrator's script would: it installs both programs, the screensaver where Windows
# lists screensavers, a Start menu entry and an uninstaller listed among installed programs,
# and the licence texts of the program and of what its executables carry; the installed
# programs tell the project's version and ostrand-capture.exe draws the Linux capture's
# picture; the uninstaller, run silently, takes every one of them away again.
# Usage: installer_under_wine.sh INSTALLER LINUX_CAPTURE PNG_COMPARE VERSION. Wine's prefix
# comes from the caller. The install folder has no spaces: Wine quotes an argument that holds
# one, and the installer would take the quotes as part of the folder.
set -uo pipefail

installer=$1
linux_capture=$2
png_compare=$3
version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=${WINEPREFIX:-$HOME/.wine}
folder=ostrand-installed
installed=$prefix/drive_c/$folder
system_folder=$prefix/drive_c/windows/system32
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ostrand'

# Both the installer and the uninstaller hand their work to processes that outlive them (the
# uninstaller runs from a copy of itself): what they did is checked once Wine's session is idle.
settle() { timeout 60 wineserver -w || fail "Wine's session did not settle within 60s of $1"; }
start_menu_entries() { find "$prefix/drive_c" -path '*Start Menu/Programs/Ostrand*' -name '*.lnk'; }

[ ! -e "$installed" ] && [ ! -e "$system_folder/ostrand.scr" ] ||
    fail "Ostrand is installed already in this Wine prefix"

timeout 120 wine "$installer" /S "/D=C:\\$folder"
status=$?
settle "installing"
[ $status -eq 0 ] || fail "the installer's exit code is $status"
for file in "$installed/ostrand.exe" "$installed/ostrand-capture.exe" "$installed/Uninstall.exe" \
    "$system_folder/ostrand.scr"; do
    [ -f "$file" ] || fail "${file#"$prefix/"} was not installed"
done
[ -e "$installed/ostrand.scr" ] && fail "ostrand.scr stayed in the program folder"
echo "installed: $(cd "$installed" && echo *) and system32/ostrand.scr"
entry=$(start_menu_entries | grep '/Ostrand.lnk$')
[ -n "$entry" ] || fail "no Start menu entry Ostrand.lnk: $(start_menu_entries)"
echo "Start menu: ${entry#"$prefix/drive_c/"}"
timeout 60 wine reg query "$uninstall_key" >"$work/key.txt" 2>/dev/null ||
    fail "the uninstaller is not listed among installed programs ($uninstall_key)"
tr -d '\r' <"$work/key.txt" | grep -q 'DisplayName.*REG_SZ.*Ostrand$' &&
    tr -d '\r' <"$work/key.txt" | grep -qi "UninstallString.*C:\\\\$folder\\\\Uninstall.exe" ||
    fail "the installed programs' entry lacks the name or the uninstaller: $(cat "$work/key.txt")"
echo "listed among installed programs: $(tr -d '\r' <"$work/key.txt" | grep -c REG_) values"

# The licences: Ostrand's own, word for word, and Highway's, GCC's runtime's (with its
# exception) and MinGW-w64's (winpthreads among it), each with its full text.
cmp -s "$installed/licences/Ostrand.txt" "$(dirname "$0")/../../LICENSE" ||
    fail "licences/Ostrand.txt is not LICENSE"
for licence in 'Highway:Apache License' \
    'GCC-runtime-libstdc++-libgcc:GCC RUNTIME LIBRARY EXCEPTION' \
    'GCC-runtime-libstdc++-libgcc:GNU GENERAL PUBLIC LICENSE' \
    'MinGW-w64-runtime-winpthreads:winpthreads'; do
    file=$installed/licences/${licence%%:*}.txt
    grep -q "${licence#*:}" "$file" 2>/dev/null || fail "${file#"$prefix/"} lacks '${licence#*:}'"
done
echo "licences: $(cd "$installed/licences" && echo *)"

# Both installed programs say the project's version, where and as they print --help.
for program in ostrand ostrand-capture; do
    said=$(cd "$installed" && timeout 120 wine "./$program.exe" --version </dev/null 2>/dev/null | tr -d '\r')
    [ "$said" = "$program $version" ] || fail "$program.exe --version says '$said', not '$program $version'"
done
echo "--version: ostrand $version, ostrand-capture $version"

# The installed capture tool, run from its own folder, draws what the Linux one draws.
arguments=(--size 96x64 --frames 30 --clock 2024 --move 40,30@10)
timeout 300 "$linux_capture" "${arguments[@]}" --png "$work/linux.png" || fail "the Linux capture tool failed"
(cd "$installed" && timeout 120 wine ./ostrand-capture.exe "${arguments[@]}" \
    --png 'Z:'"$(tr / '\\' <<<"$work/windows.png")") || fail "the installed capture tool failed"
timeout 60 "$png_compare" "$work/linux.png" "$work/windows.png" ||
    fail "the installed capture tool's picture differs from the Linux capture's"
echo "the installed ostrand-capture.exe draws the Linux capture's picture"

timeout 120 wine "C:\\$folder\\Uninstall.exe" /S
status=$?
settle "uninstalling"
[ $status -eq 0 ] || fail "the uninstaller's exit code is $status"
for file in "$installed/ostrand.exe" "$installed/ostrand-capture.exe" "$installed/Uninstall.exe" \
    "$system_folder/ostrand.scr"; do
    [ -e "$file" ] && fail "${file#"$prefix/"} is still there after uninstalling"
done
[ -e "$installed" ] && fail "the program folder is still there: $(ls -A "$installed")"
[ -z "$(start_menu_entries)" ] || fail "Start menu entries are left: $(start_menu_entries)"
timeout 60 wine reg query "$uninstall_key" >/dev/null 2>&1 &&
    fail "the installed programs' entry is still there"
echo "uninstalled: the files, the Start menu entry and the listing are gone"
