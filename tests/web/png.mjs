// png.mjs -- reads the PNG pictures the web tests compare: the capture tool's 8-bit RGB
// frames and the browser's 8-bit RGBA screenshots, non-interlaced, every row filter.
import { inflateSync } from 'node:zlib';

const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

// The byte that the Paeth filter predicts from the left, upper and upper-left bytes.
function paeth(left, up, upLeft) {
    const estimate = left + up - upLeft;
    const toLeft = Math.abs(estimate - left);
    const toUp = Math.abs(estimate - up);
    const toUpLeft = Math.abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// Decodes a PNG into { width, height, rgba } with four bytes a pixel, rows top down.
export function decodePng(file) {
    if (file.length < 8 || !file.subarray(0, 8).equals(signature)) throw new Error('not a PNG');
    let width = 0, height = 0, colorType = -1;
    const data = [];
    for (let at = 8; at + 8 <= file.length;) {
        const length = file.readUInt32BE(at);
        const type = file.toString('latin1', at + 4, at + 8);
        const body = file.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const [depth, color, , , interlace] = body.subarray(8, 13);
            if (depth !== 8 || (color !== 2 && color !== 6) || interlace !== 0)
                throw new Error(`unsupported PNG: depth ${depth}, colour type ${color}, interlace ${interlace}`);
            colorType = color;
        } else if (type === 'IDAT') {
            data.push(body);
        } else if (type === 'IEND') {
            break;
        }
        at += 12 + length;
    }
    if (colorType < 0) throw new Error('PNG without a header');
    const channels = colorType === 6 ? 4 : 3;
    const stride = width * channels;
    const raw = inflateSync(Buffer.concat(data));
    if (raw.length < height * (stride + 1)) throw new Error('PNG data too short');
    const rows = Buffer.alloc(height * stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const source = y * (stride + 1) + 1;
        const row = y * stride;
        for (let i = 0; i < stride; ++i) {
            const left = i >= channels ? rows[row + i - channels] : 0;
            const up = y > 0 ? rows[row - stride + i] : 0;
            const upLeft = y > 0 && i >= channels ? rows[row - stride + i - channels] : 0;
            const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
            if (predicted === undefined) throw new Error(`PNG row filter ${filter}`);
            rows[row + i] = (raw[source + i] + predicted) & 0xff;
        }
    }
    const rgba = Buffer.alloc(width * height * 4);
    for (let p = 0; p < width * height; ++p) {
        rgba[p * 4] = rows[p * channels];
        rgba[p * 4 + 1] = rows[p * channels + 1];
        rgba[p * 4 + 2] = rows[p * channels + 2];
        rgba[p * 4 + 3] = channels === 4 ? rows[p * channels + 3] : 255;
    }
    return { width, height, rgba };
}
