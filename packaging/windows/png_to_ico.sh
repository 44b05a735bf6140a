#!/usr/bin/env bash
# png_to_ico.sh -- wraps one 256 x 256 PNG picture, unchanged, as a Windows icon file: an icon
# directory of one entry whose image is the PNG itself, as Windows has read icons since Vista.
# Usage: png_to_ico.sh PICTURE.png ICON.ico
set -euo pipefail
png=$1
ico=$2
# The PNG's own header says its size: width and height as 32-bit big-endian at bytes 16 and 20.
read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
if [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ] ||
    [ "$width" -ne 256 ] || [ "$height" -ne 256 ]; then
    echo "png_to_ico.sh: $png is not a 256 x 256 PNG picture" >&2
    exit 1
fi
size=$(stat -c %s "$png")
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
{
    le16 0; le16 1; le16 1                # reserved, an icon file, one image
    printf '\x00\x00\x00\x00'             # 256 x 256 (written as 0), no palette, reserved
    le16 1; le16 32                       # one plane, 32 bits a pixel
    le32 "$size"; le32 22                 # the image's bytes, and where they start
    cat "$png"
} >"$ico.part"
mv "$ico.part" "$ico"
