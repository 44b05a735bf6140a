// page_tests.mjs -- the program's page in Debian's chromium, headless, driven through the
// DevTools protocol: scripted runs match the Linux capture tool pixel for pixel, real clicks
// open the help panel, the page animates and fits many frames into a refresh, it sits 1:1 at
// the top-left of a screenshot, and a malformed address stops it with a message.
//
// Environment: OSTRAND_WEB_DIR (build/web), OSTRAND_CAPTURE (the Linux ostrand-capture),
// OSTRAND_WEB_TEST_OUT (a folder for the reference PNGs and the screenshot).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { launchBrowser, Page, serveDirectory, stopAll, waitUntil } from './browser.mjs';
import { decodePng } from './png.mjs';

const webDir = process.env.OSTRAND_WEB_DIR;
const capturePath = process.env.OSTRAND_CAPTURE;
const outDir = process.env.OSTRAND_WEB_TEST_OUT;
const doneTitle = 'Ostrand Fractal Test (done)';

let base = '';
let devtools = null;

before(async () => {
    assert.ok(webDir && capturePath && outDir, 'set OSTRAND_WEB_DIR, OSTRAND_CAPTURE and OSTRAND_WEB_TEST_OUT');
    base = await serveDirectory(webDir);
    devtools = await launchBrowser();
});

after(stopAll);

function openPage(query, options) {
    return Page.open(devtools, `${base}/ostrand.html${query ? `?${query}` : ''}`, options);
}

// The capture tool's run for the same query: each name=value becomes --name value.
function captureRun(query, name) {
    const args = [];
    for (const [key, value] of new URLSearchParams(query)) args.push(`--${key}`, value);
    const png = join(outDir, `${name}.png`);
    execFileSync(capturePath, [...args, '--png', png], { stdio: ['ignore', 'ignore', 'inherit'] });
    return decodePng(readFileSync(png));
}

// How many pixels of a and b differ within the rectangle (all of a by default), and the first.
function compare(a, b, { left = 0, top = 0, right = a.width, bottom = a.height } = {}) {
    let differing = 0, first = null;
    for (let y = top; y < bottom; ++y) {
        for (let x = left; x < right; ++x) {
            const i = (y * a.width + x) * 4, j = (y * b.width + x) * 4;
            if (a.rgba[i] !== b.rgba[j] || a.rgba[i + 1] !== b.rgba[j + 1] || a.rgba[i + 2] !== b.rgba[j + 2]) {
                if (!first) first = { x, y, page: [...a.rgba.subarray(i, i + 3)], reference: [...b.rgba.subarray(j, j + 3)] };
                ++differing;
            }
        }
    }
    return { differing, first };
}

// Pixels that are not black within the rectangle.
function litPixels(image, { left, top, right, bottom }) {
    let lit = 0;
    for (let y = top; y < bottom; ++y) {
        for (let x = left; x < right; ++x) {
            const i = (y * image.width + x) * 4;
            if (image.rgba[i] | image.rgba[i + 1] | image.rgba[i + 2]) ++lit;
        }
    }
    return lit;
}

// Well inside the help panel of the default 892 x 866 client area (about 45..847 across and
// 87..823 down).
const helpPanelInside = { left: 50, top: 95, right: 840, bottom: 815 };

describe('a scripted run draws what ostrand-capture draws', () => {
    // At 300 x 200 the info hot spot covers (30, 12) and the help screen's CANCEL (35, 165).
    // contrast: the same run without the last presses, which must look different, so that the
    // presses are known to hit something.
    const runs = [
        { name: 'plain', query: 'clock=1234&frames=40&size=300x200' },
        { name: 'help-opened-and-cancelled',
          query: 'clock=1234&frames=40&size=300x200&press=30,12@5&release=30,12@6&press=35,165@20&release=35,165@21',
          contrast: 'clock=1234&frames=40&size=300x200&press=30,12@5&release=30,12@6' },
        { name: 'help-opened-before-the-first-paint',
          query: 'clock=99&frames=1&size=300x200&press=30,12@0',
          contrast: 'clock=99&frames=1&size=300x200' },
        { name: 'default-size', query: 'clock=77&frames=3' },
        { name: 'smallest', query: 'clock=8&frames=2&size=1x1' },
        { name: 'largest', query: 'clock=8&frames=2&size=1000x1000' },
    ];
    for (const run of runs) {
        test(run.name, { timeout: 90000 }, async () => {
            const reference = captureRun(run.query, run.name);
            if (run.contrast) {
                const without = captureRun(run.contrast, `${run.name}-contrast`);
                assert.notEqual(compare(reference, without).differing, 0, 'the presses change nothing');
            }
            const page = await openPage(run.query);
            try {
                await page.waitUntilDone();
                const canvas = await page.readCanvas();
                assert.deepEqual([canvas.width, canvas.height], [reference.width, reference.height]);
                const { differing, first } = compare(canvas, reference);
                assert.equal(differing, 0, `first difference: ${JSON.stringify(first)}`);
                assert.ok(page.console.some((line) => line.includes('stopped after')), page.console.join('\n'));
            } finally {
                await page.close();
            }
        });
    }
});

describe('a real click on the info hot spot turns the help panel black', () => {
    // Both buttons act alike; a high-density screen changes neither the canvas nor positions.
    for (const { button, scale } of [{ button: 'left', scale: 1 }, { button: 'right', scale: 2 }]) {
        test(`${button} button, device pixel ratio ${scale}`, { timeout: 90000 }, async () => {
            const page = await openPage('clock=77', { scale });
            try {
                await waitUntil(async () => litPixels(await page.readCanvas(), helpPanelInside) > 1000,
                                () => 'the fractal never lit the panel\'s area');
                const size = await page.evaluate(`(() => { const c = document.getElementById('canvas');
                    const box = c.getBoundingClientRect();
                    return [c.width, c.height, box.left, box.top, box.width, box.height, devicePixelRatio]; })()`);
                assert.deepEqual(size, [892, 866, 0, 0, 892, 866, scale]);
                await page.click(100, 50, button);
                await waitUntil(async () => litPixels(await page.readCanvas(), helpPanelInside) === 0,
                                () => 'the help panel never turned black', 15000);
            } finally {
                await page.close();
            }
        });
    }
});

test('the page animates, and keys, stray pointer events and the context menu do not stop it',
     { timeout: 60000 }, async () => {
    const page = await openPage('clock=5');
    try {
        await waitUntil(() => page.evaluate('!document.getElementById("canvas").hidden'),
                        () => 'the canvas was never shown');
        const first = await page.readCanvas();
        await sleep(300);
        const second = await page.readCanvas();
        assert.notEqual(compare(first, second).differing, 0, 'two reads 300 ms apart are the same');

        for (const key of [{ key: 'a', code: 'KeyA', windowsVirtualKeyCode: 65 },
                           { key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37 },
                           { key: 'Dead', code: 'Quote', windowsVirtualKeyCode: 0 }]) {
            await page.send('Input.dispatchKeyEvent', { type: 'keyDown', ...key });
            await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
        }
        // Pressed on the canvas, dragged off past its edge and released there; then a move
        // with no button held, away from it.
        await page.send('Input.dispatchMouseEvent', { type: 'mousePressed', x: 400, y: 600, button: 'left', clickCount: 1 });
        await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: 950, y: 980, button: 'left', buttons: 1 });
        await page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x: 950, y: 980, button: 'left', clickCount: 1 });
        await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: 990, y: 10 });
        const menuSuppressed = await page.evaluate(`(() => {
            const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2 });
            document.getElementById('canvas').dispatchEvent(menu);
            return menu.defaultPrevented; })()`);
        assert.equal(menuSuppressed, true, 'the context menu was not suppressed on the canvas');

        await sleep(300);
        const third = await page.readCanvas();
        assert.notEqual(compare(second, third).differing, 0, 'the page stopped animating');
        assert.equal(await page.title(), 'Ostrand Fractal Test');
        assert.ok(!page.console.some((line) => /exception|Aborted/.test(line)), page.console.join('\n'));
    } finally {
        await page.close();
    }
});

test('without a clock, visits start different animations', { timeout: 60000 }, async () => {
    // As the processor clock seeds a program, the page's start-up time seeds the page; three
    // visits alike would mean a seed that never changes.
    const pictures = [];
    for (let visit = 0; visit < 3; ++visit) {
        const page = await openPage('frames=20&size=200x150');
        try {
            await page.waitUntilDone();
            pictures.push(await page.readCanvas());
        } finally {
            await page.close();
        }
    }
    assert.ok(pictures.some((picture) => compare(picture, pictures[0]).differing > 0),
              'three visits drew the same animation');
});

test('small frames come many to a refresh', { timeout: 60000 }, async () => {
    // One frame per animation frame would take 20 s at 60 Hz; passes of a fraction of a
    // millisecond take well under that when several run in each.
    const page = await openPage('clock=3&size=16x12&frames=1200');
    try {
        const start = Date.now();
        await page.waitUntilDone(30000);
        const seconds = (Date.now() - start) / 1000;
        assert.ok(seconds < 10, `1200 frames of 16 x 12 took ${seconds} s`);
    } finally {
        await page.close();
    }
});

test('a screenshot shows the canvas 1:1 at the top-left of a plain page', { timeout: 60000 }, async () => {
    const page = await openPage('clock=1234&frames=5', { width: 1000, height: 1000 });
    try {
        await page.waitUntilDone();
        const canvas = await page.readCanvas();
        const png = await page.screenshot();
        writeFileSync(join(outDir, 'page.png'), png);
        const shot = decodePng(png);
        assert.deepEqual([shot.width, shot.height], [1000, 1000]);
        const { differing, first } = compare(shot, canvas, { right: 892, bottom: 866 });
        assert.equal(differing, 0, `first difference: ${JSON.stringify(first)}`);
        assert.ok(litPixels(canvas, { left: 0, top: 0, right: 892, bottom: 866 }) > 1000, 'the canvas is dark');
        // Beyond the canvas is the page's own plain background.
        for (const [x, y] of [[892, 0], [999, 999], [0, 866], [500, 900]]) {
            const i = (y * shot.width + x) * 4;
            assert.deepEqual([...shot.rgba.subarray(i, i + 3)], [255, 255, 255], `at ${x},${y}`);
        }
    } finally {
        await page.close();
    }
});

describe('a malformed address is refused on the page and in the console, and nothing starts', () => {
    const bad = [
        { query: 'size=0x5', says: "bad size '0x5': width and height must be 1..1000" },
        { query: 'clock=1&press=1,2', says: "bad press '1,2': expected X,Y@F" },
        { query: 'frames=3&press=1,2@5', says: "bad press '1,2@5': frame out of range (0..2)" },
        { query: 'frames=many', says: "bad frames 'many': expected a whole number" },
    ];
    for (const { query, says } of bad) {
        test(query, { timeout: 30000 }, async () => {
            const page = await openPage(query);
            try {
                const message = await waitUntil(() => page.evaluate(`(() => {
                    const line = document.getElementById('message');
                    return line.hidden ? '' : line.textContent; })()`), () => 'no message on the page');
                assert.ok(message.includes(says) && message.includes('did not start'), message);
                assert.ok(page.console.some((line) => line.includes(says)), page.console.join('\n'));
                await sleep(300);
                // No canvas takes up the page: the message is at its top.
                const [canvasHeight, messageTop] = await page.evaluate(`[
                    document.getElementById('canvas').getBoundingClientRect().height,
                    document.getElementById('message').getBoundingClientRect().top]`);
                assert.deepEqual([canvasHeight, messageTop], [0, 0]);
                assert.equal(await page.title(), 'Ostrand Fractal Test');
            } finally {
                await page.close();
            }
        });
    }

    test('a parameter the page does not know is only mentioned', { timeout: 30000 }, async () => {
        const page = await openPage('utm_source=mail&clock=1&frames=2');
        try {
            await page.waitUntilDone();
            assert.ok(page.console.some((line) => line.includes("ignoring 'utm_source'")), page.console.join('\n'));
        } finally {
            await page.close();
        }
    });
});
